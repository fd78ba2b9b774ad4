#include "time/account_calendar.hpp"

namespace morvantile::time {

AccountCalendar AccountCalendar::of_account(store::AccountScope& scope) {
  auto row = scope.query_one("SELECT timezone, week_start_day FROM accounts WHERE id = :account");
  if (!row) return {ZoneDays(""), default_week_start_day};
  const auto day = row->optional_integer("week_start_day");
  return {ZoneDays(row->optional_text("timezone").value_or("")),
          day && *day >= 1 && *day <= 7 ? static_cast<int>(*day) : default_week_start_day};
}

}  // namespace morvantile::time
