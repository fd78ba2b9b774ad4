#pragma once
// Day boundaries and wall-clock times in one IANA time zone, from the system
// tz database: what "today" is for an account, and the instant a local date
// and time of day stand for. Unknown or missing zones read as UTC.
#include "local_time/plain_date.hpp"
#include "store/timestamp.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace date {
class time_zone;
}

namespace morvantile::local_time {

class ZoneClock {
 public:
  explicit ZoneClock(const std::optional<std::string>& zone_name);

  // The IANA name in use ("UTC" when none was known).
  const std::string& name() const { return name_; }

  Day today(store::Instant now) const;
  // The instant of `minutes` after local midnight on `day`. A wall time that
  // a clock change skips moves on by the gap (02:30 on a spring-forward night
  // is 03:30); one that happens twice is the earlier.
  store::Instant at(Day day, std::chrono::minutes minutes) const;
  store::Instant start_of(Day day) const { return at(day, std::chrono::minutes(0)); }

 private:
  std::string name_;
  const date::time_zone* zone_ = nullptr;
};

}  // namespace morvantile::local_time
