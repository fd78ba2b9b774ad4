#include "schedule/schedule_rule.hpp"

#include <algorithm>

namespace morvantile::schedule {

std::optional<Freq> parse_freq(const std::string& text) {
  if (text == "once") return Freq::once;
  if (text == "day") return Freq::day;
  if (text == "week") return Freq::week;
  if (text == "month") return Freq::month;
  return std::nullopt;
}

const char* freq_name(Freq freq) {
  switch (freq) {
    case Freq::once: return "once";
    case Freq::day: return "day";
    case Freq::week: return "week";
    case Freq::month: return "month";
  }
  return "once";
}

long ScheduleRule::period_index(Day day, int week_start_day) const {
  if (day < starts_on) return -1;
  switch (freq) {
    case Freq::once: return day == starts_on ? 0 : -1;
    case Freq::day: return (day - starts_on).count();
    case Freq::week:
      return (time::week_start(day, week_start_day) - time::week_start(starts_on, week_start_day)).count() /
             7;
    case Freq::month: return time::month_number(day) - time::month_number(starts_on);
  }
  return -1;
}

bool ScheduleRule::occurs_on(Day day, int week_start_day) const {
  if (day < starts_on || (ends_on && day > *ends_on)) return false;
  const long index = period_index(day, week_start_day);
  if (index < 0 || index % std::max(1, interval) != 0) return false;
  switch (freq) {
    case Freq::once: return day == starts_on;
    case Freq::day: return true;
    case Freq::week:
      return std::find(by_weekday.begin(), by_weekday.end(), time::iso_weekday(day)) != by_weekday.end();
    case Freq::month: {
      const int month_day = static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day(day).day()));
      for (int wanted : by_monthday)
        if (wanted == month_day || (wanted == -1 && time::is_last_day_of_month(day))) return true;
      return false;
    }
  }
  return false;
}

std::vector<Day> ScheduleRule::dates_between(Day from, Day to, int week_start_day) const {
  std::vector<Day> dates;
  Day first = std::max(from, starts_on);
  Day last = ends_on ? std::min(to, *ends_on) : to;
  if (freq == Freq::once) {
    if (starts_on >= from && starts_on <= to) dates.push_back(starts_on);
    return dates;
  }
  for (Day day = first; day <= last; day += std::chrono::days(1))
    if (occurs_on(day, week_start_day)) dates.push_back(day);
  return dates;
}

std::optional<Day> ScheduleRule::next_on_or_after(Day from, int week_start_day, int horizon_days) const {
  if (freq == Freq::once) return starts_on >= from ? std::optional<Day>(starts_on) : std::nullopt;
  Day first = std::max(from, starts_on);
  for (int i = 0; i <= horizon_days; ++i) {
    const Day day = first + std::chrono::days(i);
    if (ends_on && day > *ends_on) break;
    if (occurs_on(day, week_start_day)) return day;
  }
  return std::nullopt;
}

}  // namespace morvantile::schedule
