#include "account/time_zone_names.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace morvantile::account {

TimeZoneNames::TimeZoneNames(const std::filesystem::path& tzdata_summary) {
  std::ifstream in(tzdata_summary);
  if (!in) {
    throw std::runtime_error("cannot read the time-zone names in " + tzdata_summary.string() +
                             "; install the tzdata package");
  }
  // "Z Europe/Paris ..." declares a zone; "L Etc/UTC UTC" makes UTC a name of Etc/UTC.
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, first, second;
    fields >> kind >> first;
    if (kind == "Z" && !first.empty()) {
      names_.insert(first);
    } else if (kind == "L" && (fields >> second)) {
      names_.insert(second);
    }
  }
  if (names_.empty()) {
    throw std::runtime_error("no time-zone names found in " + tzdata_summary.string());
  }
}

const TimeZoneNames& TimeZoneNames::system() {
  static const TimeZoneNames names("/usr/share/zoneinfo/tzdata.zi");
  return names;
}

bool TimeZoneNames::known(std::string_view name) const { return names_.find(name) != names_.end(); }

}  // namespace morvantile::account
