#pragma once
// Weeks and months of plain days, for rules that repeat by them.
#include <chrono>

namespace morvantile::time {

// 1 (Monday) to 7 (Sunday).
int iso_weekday(std::chrono::sys_days day);
// The day on or before `day` that is weekday `week_start_day` (1..7).
std::chrono::sys_days week_start(std::chrono::sys_days day, int week_start_day);
// (year × 12 + month) of the day, for counting months.
int month_number(std::chrono::sys_days day);
bool is_last_day_of_month(std::chrono::sys_days day);

}  // namespace morvantile::time
