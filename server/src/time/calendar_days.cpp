#include "time/calendar_days.hpp"

namespace morvantile::time {

int iso_weekday(std::chrono::sys_days day) { return static_cast<int>(std::chrono::weekday(day).iso_encoding()); }

std::chrono::sys_days week_start(std::chrono::sys_days day, int week_start_day) {
  return day - std::chrono::days((iso_weekday(day) - week_start_day + 7) % 7);
}

int month_number(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd(day);
  return static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
}

bool is_last_day_of_month(std::chrono::sys_days day) {
  return std::chrono::year_month_day(day + std::chrono::days(1)).day() == std::chrono::day(1);
}

}  // namespace morvantile::time
