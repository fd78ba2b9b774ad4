#pragma once
// Plain dates ("2026-02-28"): calendar days without a time or zone, as the API
// sends them. Arithmetic is on days since the epoch (date::sys_days).
#include <date/date.h>

#include <optional>
#include <string>
#include <string_view>

namespace morvantile::local_time {

using Day = date::sys_days;

// Only the exact form YYYY-MM-DD of a day that exists.
std::optional<Day> parse_plain_date(std::string_view text);
std::string format_plain_date(Day day);

// 1 (Monday) to 7 (Sunday).
int iso_weekday(Day day);
// The day on or before `day` that is weekday `week_start_day` (1..7).
Day week_start(Day day, int week_start_day);
// (year × 12 + month) of the day, for counting months.
int month_number(Day day);
bool is_last_day_of_month(Day day);

}  // namespace morvantile::local_time
