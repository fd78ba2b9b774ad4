#include "local_time/account_time.hpp"

namespace morvantile::local_time {

AccountTime load_account_time(store::AccountScope& scope) {
  auto row = scope.query_one("SELECT timezone, week_start_day FROM accounts WHERE id = :account");
  if (!row) return {ZoneClock(std::nullopt), default_week_start_day};
  const auto day = row->optional_integer("week_start_day");
  return {ZoneClock(row->optional_text("timezone")),
          day && *day >= 1 && *day <= 7 ? static_cast<int>(*day) : default_week_start_day};
}

}  // namespace morvantile::local_time
