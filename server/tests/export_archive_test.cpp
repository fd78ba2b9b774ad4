#include "exports/export_archive.hpp"

#include <gtest/gtest.h>
#include <zip.h>

namespace morvantile::exports {
namespace {

struct ArchiveFolder : ::testing::Test {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("archive-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(ArchiveFolder, AppearsWholeUnderItsNameOnlyWhenFinished) {
  const auto path = folder / "acct" / "export.zip";
  {
    ExportArchive archive(path);
    archive.add_json_lines("notes/notes.jsonl", {{{"id", 1}, {"title", "ä"}}, {{"id", 2}}});
    archive.add_bytes("files/My folder/a.bin", std::string("\0\1\2", 3));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_GT(archive.finish(), 0u);
    EXPECT_EQ(archive.entry_count(), 2u);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1) << "no temporary file left";

  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  ASSERT_TRUE(zip);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(zip, "notes/notes.jsonl", 0, &stat), 0);
  std::string text(stat.size, '\0');
  zip_file_t* file = zip_fopen(zip, "notes/notes.jsonl", 0);
  zip_fread(file, text.data(), text.size());
  zip_fclose(file);
  zip_close(zip);
  EXPECT_EQ(text, "{\"id\":1,\"title\":\"ä\"}\n{\"id\":2}\n");
}

TEST_F(ArchiveFolder, AnUnfinishedArchiveLeavesNothing) {
  const auto path = folder / "export.zip";
  {
    ExportArchive archive(path);
    archive.add_bytes("a.txt", "a");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
}

TEST_F(ArchiveFolder, RefusesNamesThatLeaveTheFolder) {
  ExportArchive archive(folder / "export.zip");
  for (const char* name : {"", "/etc/passwd", "../up.txt", "notes/../../up.txt", "a//b", "a\\b", "notes/.."}) {
    EXPECT_THROW(archive.add_bytes(name, "x"), std::invalid_argument) << name;
  }
  EXPECT_NO_THROW(archive.add_bytes("notes/..hidden/a.md", "x"));
}

}  // namespace
}  // namespace morvantile::exports
