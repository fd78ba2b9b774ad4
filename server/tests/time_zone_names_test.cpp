#include "account/time_zone_names.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace morvantile::account {
namespace {

TEST(TimeZoneNames, KnowsZonesAndTheirLinkNames) {
  const auto& names = TimeZoneNames::system();
  for (const char* zone : {"Europe/Paris", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "UTC", "US/Eastern", "Asia/Kolkata"}) {
    EXPECT_TRUE(names.known(zone)) << zone;
  }
  for (const char* zone : {"", "europe/paris", "Mars/Olympus_Mons", "../../etc/passwd", "Europe/", "posixrules", "+02:00"}) {
    EXPECT_FALSE(names.known(zone)) << zone;
  }
}

TEST(TimeZoneNames, ReadsTheSummaryFileAndSaysWhatIsMissing) {
  const auto folder = std::filesystem::temp_directory_path() / ("tz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "tzdata.zi") << "# version 2099a\nR X 1 2 - Mar 1 0 1 S\nZ Test/Zone 1 - X\nL Test/Zone Old/Name\n";
  TimeZoneNames names(folder / "tzdata.zi");
  EXPECT_TRUE(names.known("Test/Zone"));
  EXPECT_TRUE(names.known("Old/Name"));
  EXPECT_FALSE(names.known("X"));
  try {
    TimeZoneNames missing(folder / "absent.zi");
    ADD_FAILURE() << "a missing file must throw";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("tzdata"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace morvantile::account
