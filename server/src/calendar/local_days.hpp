#pragma once
// Calendar days in a time zone: which day an instant falls on there, and the
// instant a day starts. Zones are IANA names from the system's tzdata; an
// unknown or empty name counts as UTC.
#include "store/timestamp.hpp"

#include <string>

namespace morvantile::calendar {

struct Day {
  int year = 1970;
  unsigned month = 1, day = 1;
  std::string iso() const;  // "YYYY-MM-DD"
  Day plus_days(int days) const;
  bool operator==(const Day&) const = default;
};

class LocalDays {
 public:
  explicit LocalDays(const std::string& zone_name);

  Day day_of(store::Instant instant) const;
  // The first instant of the day (midnight, or the first existing moment after
  // it on days that skip midnight).
  store::Instant start_of(const Day& day) const;

 private:
  const void* zone_;  // a date::time_zone, or null for UTC
};

}  // namespace morvantile::calendar
