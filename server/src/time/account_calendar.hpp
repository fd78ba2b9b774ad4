#pragma once
// The account's calendar: the zone its days are taken in, and the first day
// of its week (1 Monday .. 7 Sunday; Sunday when it has none).
#include "store/account_scope.hpp"
#include "time/zone_days.hpp"

namespace morvantile::time {

inline constexpr int default_week_start_day = 7;

struct AccountCalendar {
  ZoneDays days;
  int week_start_day = default_week_start_day;

  static AccountCalendar of_account(store::AccountScope& scope);
};

}  // namespace morvantile::time
