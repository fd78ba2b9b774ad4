#include "platform/link_registration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "test_files.h"

namespace morvantile::platform {
namespace {

using testing_files::read_text;
using testing_files::write_text;

namespace fs = std::filesystem;

class DesktopEntry : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvantile-links-XXXXXX";
    root = mkdtemp(pattern);
    registration = {
        .applications_folder = root / "data" / "applications",
        .executable = "/opt/Morvantile/bin/morvantile",
        .entry_file_name = "morvantile-handler.desktop",
        .product_name = "Morvantile",
        .scheme = "morvantile",
    };
    entry = registration.applications_folder / registration.entry_file_name;
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  LinkRegistration registration;
  fs::path entry;
};

TEST_F(DesktopEntry, ANewEntryHandlesTheSchemeAndStaysOutOfMenus) {
  ASSERT_EQ(write_link_desktop_entry(registration), std::nullopt);
  EXPECT_EQ(read_text(entry),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Morvantile\n"
            "Exec=\"/opt/Morvantile/bin/morvantile\" %u\n"
            "Terminal=false\n"
            "MimeType=x-scheme-handler/morvantile;\n"
            "NoDisplay=true\n");
}

TEST_F(DesktopEntry, ExecQuotesPathsWithSpacesAndSpecialCharacters) {
  registration.executable = "/home/a b/My $HOME \"x\"/100%/morvantile";
  ASSERT_EQ(write_link_desktop_entry(registration), std::nullopt);
  // Inside the quotes `$` and `"` are escaped, `%` is doubled, and the
  // backslashes are themselves escaped by the file format.
  EXPECT_NE(read_text(entry).find("Exec=\"/home/a b/My \\\\$HOME \\\\\"x\\\\\"/100%%/morvantile\" %u\n"),
            std::string::npos)
      << read_text(entry);
}

struct ExistingCase {
  std::string name;
  std::string before;
  std::string after;
};

class ExistingEntry : public DesktopEntry, public testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingEntry, GetsTheMimeTypeAndKeepsEverythingElse) {
  write_text(entry, GetParam().before);
  ASSERT_EQ(write_link_desktop_entry(registration), std::nullopt);
  EXPECT_EQ(read_text(entry), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ExistingEntry,
    testing::Values(
        ExistingCase{"WithoutMimeType",
                     "# edited by hand\n[Desktop Entry]\nType=Application\nName=My Morvantile\nName[de]=Mein Morvantile\n"
                     "Exec=/usr/local/bin/morvantile --flag %u\n",
                     "# edited by hand\n\n[Desktop Entry]\nType=Application\nName=My Morvantile\nName[de]=Mein Morvantile\n"
                     "Exec=/usr/local/bin/morvantile --flag %u\nMimeType=x-scheme-handler/morvantile;\n"},
        ExistingCase{"WithAnotherMimeTypeList",
                     "[Desktop Entry]\nType=Application\nName=Morvantile\nExec=/x %u\nMimeType=text/markdown;x-scheme-handler/obsidian;\n"
                     "\n[Desktop Action new]\nName=New\nExec=/x --new\n",
                     "[Desktop Entry]\nType=Application\nName=Morvantile\nExec=/x %u\n"
                     "MimeType=text/markdown;x-scheme-handler/obsidian;x-scheme-handler/morvantile;\n"
                     "\n[Desktop Action new]\nName=New\nExec=/x --new\n"},
        ExistingCase{"AlreadyRegistered",
                     "[Desktop Entry]\nType=Application\nName=Morvantile\nExec=/x %u\nMimeType=x-scheme-handler/morvantile;\n",
                     "[Desktop Entry]\nType=Application\nName=Morvantile\nExec=/x %u\nMimeType=x-scheme-handler/morvantile;\n"}),
    [](const testing::TestParamInfo<ExistingCase>& info) { return info.param.name; });

TEST_F(DesktopEntry, AnEntryThatCannotBeReadIsLeftAlone) {
  const std::string damaged = "this is not a desktop entry\n\x01\x02";
  write_text(entry, damaged);
  auto error = write_link_desktop_entry(registration);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(entry.string()), std::string::npos) << *error;
  EXPECT_EQ(read_text(entry), damaged);
}

TEST_F(DesktopEntry, AFolderThatCannotBeMadeIsAnError) {
  write_text(root / "data", "a file where the folder should be");
  registration.applications_folder = root / "data" / "applications";
  auto error = write_link_desktop_entry(registration);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("couldn't create"), std::string::npos) << *error;
}

}  // namespace
}  // namespace morvantile::platform
