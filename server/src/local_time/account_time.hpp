#pragma once
// The signed-in account's time preferences: its zone (for day boundaries)
// and the first day of its week (1 Monday .. 7 Sunday; Sunday when unset).
#include "local_time/zone_clock.hpp"
#include "store/account_scope.hpp"

namespace morvantile::local_time {

inline constexpr int default_week_start_day = 7;

struct AccountTime {
  ZoneClock clock;
  int week_start_day = default_week_start_day;
};

AccountTime load_account_time(store::AccountScope& scope);

}  // namespace morvantile::local_time
