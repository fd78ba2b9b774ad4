#pragma once
// Calendar days in a time zone: which local day an instant falls on, and the
// instant a local day starts. Zones come from the system's tz database; an
// empty or unknown name reads as UTC, as an account without a zone does.
//
//   auto days = ZoneDays::of_account(scope);
//   days.local_date(store::now());          // "2026-12-18"
//   days.day_start(*parse_date("2026-03-29"));  // 00:00 there, as an instant
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "store/account_scope.hpp"
#include "store/timestamp.hpp"

namespace date {
class time_zone;
}

namespace morvantile::time {

// A strict `YYYY-MM-DD` that names a real day, or nothing.
std::optional<std::chrono::sys_days> parse_date(std::string_view text);
std::string format_date(std::chrono::sys_days day);

class ZoneDays {
 public:
  explicit ZoneDays(const std::string& zone_name);
  // The zone of the scope's account (its `timezone` setting).
  static ZoneDays of_account(store::AccountScope& scope);

  std::chrono::sys_days local_day(store::Instant instant) const;
  std::string local_date(store::Instant instant) const { return format_date(local_day(instant)); }
  // The zone's IANA name ("UTC" for an empty or unknown one).
  std::string name() const;
  // The first instant of the local day: midnight, or the end of a gap that
  // skips midnight.
  store::Instant day_start(std::chrono::sys_days day) const;

 private:
  const date::time_zone* zone_;
};

}  // namespace morvantile::time
