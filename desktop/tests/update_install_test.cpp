#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "minisign_signer.h"
#include "updates/package_install.h"
#include "updates/update_commands.h"
#include "updates/update_error.h"

namespace morvantile::updates {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::string error_text(const CommandResult& result) {
  auto* error = std::get_if<CommandError>(&result);
  return error ? error->text() : "";
}

TEST(InstallUpdate, VerifiesAgainUnderTheLockAndKeepsTheUpdateOnFailure) {
  MinisignSigner signer;
  signer.generate("release");
  const std::string package = "new AppImage bytes";
  UpdaterConfiguration configuration;
  configuration.public_key = signer.public_key("release");
  DownloadedUpdate good;
  good.version = "0.2.8";
  good.signature = signer.sign("release", package, "version:0.2.8");
  good.package = bytes_of(package);
  DownloadedUpdate altered = good;
  altered.package.back() ^= 1;

  struct Case {
    const char* name;
    std::optional<DownloadedUpdate> stored;
    bool install_fails;
    const char* error;  // empty: answers null
    bool installs;
    bool restarts;
  } cases[] = {
      {"nothing ready", std::nullopt, false, "", false, false},
      {"verified and installed", good, false, "", true, true},
      {"bytes changed after the download", altered, false, "the signature does not match the package", false, false},
      {"install fails", good, true, "couldn't replace /nowhere/Morvantile.AppImage: No such file", true, false},
  };
  for (const auto& c : cases) {
    Ready ready;
    ready.update = c.stored;
    bool installed = false;
    std::string restarted;
    auto result = install_update(
        ready, configuration,
        [&](const DownloadedUpdate& update) -> std::string {
          installed = true;
          EXPECT_FALSE(ready.lock.try_lock()) << c.name << ": installing holds the Ready lock";
          if (c.install_fails) throw UpdateError("couldn't replace /nowhere/Morvantile.AppImage", {"No such file"});
          EXPECT_EQ(update.package, good.package);
          return "/opt/Morvantile.AppImage";
        },
        [&](const std::string& program) { restarted = program; });
    if (*c.error) {
      EXPECT_NE(error_text(result).find(c.error), std::string::npos) << c.name << ": " << error_text(result);
    } else {
      ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result)) << c.name << ": " << error_text(result);
      EXPECT_TRUE(std::get<nlohmann::json>(result).is_null()) << c.name;
    }
    EXPECT_EQ(installed, c.installs) << c.name;
    EXPECT_EQ(restarted, c.restarts ? "/opt/Morvantile.AppImage" : "") << c.name;
    EXPECT_EQ(ready.update.has_value(), c.stored.has_value()) << c.name << ": Ready is never emptied";
  }
}

class PackageFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvantile-install-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

TEST_F(PackageFiles, ReplacesTheFileInPlaceKeepingItsPermissions) {
  auto target = folder / "Morvantile.AppImage";
  write_text(target, "old release");
  ::chmod(target.c_str(), 0750);
  replace_file(target.string(), bytes_of("new release, longer than the old one"));
  EXPECT_EQ(read_text(target), "new release, longer than the old one");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u);
  EXPECT_EQ(entries(), std::vector<std::string>{"Morvantile.AppImage"}) << "no temporary file is left";
}

TEST_F(PackageFiles, AMissingTargetIsAnErrorAndCreatesNothing) {
  auto target = (folder / "Morvantile.AppImage").string();
  try {
    replace_file(target, bytes_of("new"));
    FAIL() << "replaced a file that does not exist";
  } catch (const UpdateError& error) {
    EXPECT_EQ(std::string(error.what()), "couldn't replace " + target + ": No such file or directory");
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(PackageFiles, TakesTheAppImageOutOfACompressedArchive) {
  fs::create_directories(folder / "content/docs");
  write_text(folder / "content/docs/README", "read me first");
  write_text(folder / "content/Morvantile_0.2.8_amd64.AppImage", "the AppImage itself");
  run_tool("tar", {"-czf", (folder / "update.tar.gz").string(), "-C", (folder / "content").string(), "docs",
                   "Morvantile_0.2.8_amd64.AppImage"});
  auto archive = bytes_of(read_text(folder / "update.tar.gz"));
  EXPECT_EQ(appimage_from_package(archive), bytes_of("the AppImage itself"));

  run_tool("tar", {"-czf", (folder / "docs.tar.gz").string(), "-C", (folder / "content").string(), "docs"});
  EXPECT_THROW(appimage_from_package(bytes_of(read_text(folder / "docs.tar.gz"))), UpdateError);
  auto cut = archive;
  cut.resize(cut.size() / 2);
  EXPECT_THROW(appimage_from_package(cut), UpdateError);
  // A plain AppImage is used as it is.
  EXPECT_EQ(appimage_from_package(bytes_of("\x7f" "ELF...")), bytes_of("\x7f" "ELF..."));
}

// A stand-in `pkexec` first on PATH records what it was given, as the real
// one would hand it to the package tool after the password prompt.
TEST_F(PackageFiles, DebAndRpmPackagesGoToThePackageToolAndTheTemporaryFileIsRemoved) {
  auto record = folder / "pkexec-saw";
  write_text(folder / "pkexec", "#!/bin/sh\n"
                                "printf '%s\\n' \"$@\" > '" + record.string() + "'\n"
                                "for last; do :; done\n"
                                "cp \"$last\" '" + (folder / "package-seen").string() + "'\n"
                                "[ -n \"$PKEXEC_FAIL\" ] && { echo 'Request dismissed' >&2; exit 126; }\n"
                                "exit 0\n");
  ::chmod((folder / "pkexec").c_str(), 0755);
  std::string path = std::getenv("PATH");
  ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
  struct Case {
    BundleKind kind;
    bool dismissed;
    std::vector<std::string> tool;
  } cases[] = {
      {BundleKind::deb, false, {"dpkg", "-i"}},
      {BundleKind::rpm, false, {"rpm", "-U", "--replacepkgs"}},
      {BundleKind::deb, true, {"dpkg", "-i"}},
  };
  for (const auto& c : cases) {
    std::string name(bundle_kind_name(c.kind));
    if (c.dismissed) ::setenv("PKEXEC_FAIL", "1", 1);
    std::string answer;
    try {
      answer = install_package(bytes_of("package bytes " + name), {c.kind, {}});
    } catch (const UpdateError& error) {
      answer = error.what();
    }
    ::unsetenv("PKEXEC_FAIL");
    std::vector<std::string> saw;
    std::istringstream lines(read_text(record));
    for (std::string line; std::getline(lines, line);) saw.push_back(line);
    ASSERT_EQ(saw.size(), c.tool.size() + 1) << name;
    EXPECT_EQ(std::vector<std::string>(saw.begin(), saw.end() - 1), c.tool) << name;
    EXPECT_TRUE(saw.back().ends_with("/update." + name)) << saw.back();
    EXPECT_FALSE(fs::exists(fs::path(saw.back()).parent_path())) << "the temporary folder is removed";
    EXPECT_EQ(read_text(folder / "package-seen"), "package bytes " + name);
    if (c.dismissed) {
      EXPECT_EQ(answer, "the system package tool did not install the update: Child process exited with code 126: "
                        "Request dismissed");
    } else {
      EXPECT_EQ(answer, fs::read_symlink("/proc/self/exe").string()) << "the program starts again from its own path";
    }
  }
  ::setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace morvantile::updates
