#pragma once
// The rhythm of a schedule and the dates it gives. A date occurs when it lies
// within [startsOn, endsOn], its period index (days, weeks by the account's
// week start, or months since the start) is a multiple of the interval, and it
// matches the weekdays or month days of the rule. A month day that a month
// lacks (29, 30, 31) does not occur in it; -1 is always the month's last day.
#include "time/calendar_days.hpp"
#include "time/zone_days.hpp"

#include <optional>
#include <string>
#include <vector>

namespace morvantile::schedule {

using Day = std::chrono::sys_days;

enum class Freq { once, day, week, month };

std::optional<Freq> parse_freq(const std::string& text);
const char* freq_name(Freq freq);

struct ScheduleRule {
  Freq freq = Freq::week;
  int interval = 1;
  std::vector<int> by_weekday;   // ISO 1..7, sorted, for week
  std::vector<int> by_monthday;  // 1..31 sorted, then -1, for month
  Day starts_on;
  std::optional<Day> ends_on;    // none for once

  // -1 before the start (or off the one day of `once`).
  long period_index(Day day, int week_start_day) const;
  bool occurs_on(Day day, int week_start_day) const;
  // Occurring dates within [from, to], in order.
  std::vector<Day> dates_between(Day from, Day to, int week_start_day) const;
  // The first occurring date on or after `from`, looking at most `horizon` days on.
  std::optional<Day> next_on_or_after(Day from, int week_start_day, int horizon_days = 1830) const;
};

}  // namespace morvantile::schedule
