#pragma once
// The IANA time-zone names this machine knows, read from the tz database's
// source summary (`tzdata.zi`: every zone and every link name).
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace morvantile::account {

class TimeZoneNames {
 public:
  // Throws std::runtime_error naming the file and the package to install when
  // it cannot be read.
  explicit TimeZoneNames(const std::filesystem::path& tzdata_summary);

  // The names of /usr/share/zoneinfo/tzdata.zi, read once.
  static const TimeZoneNames& system();

  bool known(std::string_view name) const;

 private:
  std::set<std::string, std::less<>> names_;
};

}  // namespace morvantile::account
