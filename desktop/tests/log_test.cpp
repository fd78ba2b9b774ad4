#include "platform/log.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

#include "test_files.h"

namespace morvantile::platform {
namespace {

using testing_files::read_text;

namespace fs = std::filesystem;

class LogFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvantile-log-XXXXXX";
    folder = mkdtemp(pattern);
    path = folder / "logs" / "Morvantile.log";
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  fs::path path;
};

TEST(LogFormat, TimestampTargetLevelAndMessage) {
  EXPECT_EQ(format_log_line("2026-12-18T09:43:08.123Z", "window", LogLevel::warn, "couldn't open the browser: x"),
            "2026-12-18T09:43:08.123Z[window][WARN] couldn't open the browser: x\n");
  EXPECT_TRUE(std::regex_match(log_timestamp(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

TEST(LogFolder, IsUnderTheXdgDataFolder) {
  auto expected = fs::path(g_get_user_data_dir()) / "app.morvantile.desktop" / "logs";
  EXPECT_EQ(log_folder("app.morvantile.desktop"), expected);
}

TEST_F(LogFile, WritesInfoAndAboveToBothOutputsAndDropsDebug) {
  std::FILE* console = std::tmpfile();
  {
    Log log(path, console);
    log.write("main", LogLevel::trace, "trace line");
    log.write("main", LogLevel::debug, "debug line");
    log.write("main", LogLevel::info, "info line");
    log.write("opener", LogLevel::warn, "warn line");
    log.write("main", LogLevel::error, "error line");
  }
  std::rewind(console);
  std::string console_text;
  for (int c; (c = std::fgetc(console)) != EOF;) console_text.push_back(static_cast<char>(c));
  std::fclose(console);
  auto file_text = read_text(path);
  EXPECT_EQ(console_text, file_text);
  EXPECT_EQ(file_text.find("debug line"), std::string::npos);
  EXPECT_EQ(file_text.find("trace line"), std::string::npos);
  EXPECT_TRUE(std::regex_search(file_text, std::regex(R"(Z\[main\]\[INFO\] info line\n)")));
  EXPECT_TRUE(std::regex_search(file_text, std::regex(R"(Z\[opener\]\[WARN\] warn line\n)")));
  EXPECT_TRUE(std::regex_search(file_text, std::regex(R"(Z\[main\]\[ERROR\] error line\n)")));
}

TEST_F(LogFile, StartsAFreshFileInsteadOfPassingTheLimit) {
  const std::string message(60, 'x');
  const auto line_size = format_log_line(log_timestamp(), "t", LogLevel::info, message).size();
  {
    Log log(path, nullptr);
    // Lines that fit exactly up to the limit, then one more.
    std::size_t fitting = log_file_limit / line_size;
    for (std::size_t i = 0; i < fitting; ++i) log.write("t", LogLevel::info, message);
    EXPECT_EQ(fs::file_size(path), fitting * line_size);
    log.write("t", LogLevel::info, "after rotation");
  }
  auto text = read_text(path);
  EXPECT_EQ(text.find('x'), std::string::npos);
  EXPECT_NE(text.find("after rotation"), std::string::npos);
  EXPECT_LE(fs::file_size(path), log_file_limit);
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(LogFile, CountsWhatAnEarlierRunLeftInTheFile) {
  {
    Log first(path, nullptr, 100);
    first.write("t", LogLevel::info, std::string(40, 'a'));
  }
  Log second(path, nullptr, 100);
  second.write("t", LogLevel::info, std::string(40, 'b'));
  auto text = read_text(path);
  EXPECT_EQ(text.find('a'), std::string::npos);
  EXPECT_NE(text.find('b'), std::string::npos);
}

}  // namespace
}  // namespace morvantile::platform
