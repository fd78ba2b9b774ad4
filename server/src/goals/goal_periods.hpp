#pragma once
// The periods a goal is judged in and the value of each. A goal resets every
// `every` days, weeks (from the account's first day of the week) or calendar
// months, counted from the period that holds its first day; without a period
// the whole window is one. Only events inside the goal's window count.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace morvantile::goals {

using Day = std::chrono::sys_days;

enum class Period { none, day, week, month };
std::optional<Period> period_named(const std::string& name);  // "day", "week", "month"; "" for none
std::string period_name(Period period);

struct Window {
  Day starts_on;
  std::optional<Day> ends_on;  // last day included
};

struct Bucket {
  Day start;  // the period's first day (for the first period: the goal's first day, when later)
  Day end;    // exclusive
};

// The periods from the one holding `from` (never before the goal starts) to
// the one holding `until` (never after the goal ends); none when the range
// misses the window. `week_start` is 1 (Monday) to 7 (Sunday).
std::vector<Bucket> buckets(Period period, int every, const Window& window, Day from, Day until, int week_start);

// One unit of what a goal watches: an entry, a reviewed card, a workout, a set.
struct GoalEvent {
  Day day;
  double value;  // the entry's value, the seconds spent, the weight lifted; 1 when only counted
};

// The value of the events of one period by the measure: count, sum, duration,
// avg, max or last (events in time order). Counts and sums of no events are 0;
// the others are nothing.
std::optional<double> measure_value(const std::string& measure, const std::vector<GoalEvent>& events);

struct Target {
  std::optional<double> min;
  std::optional<double> max;
  bool hit(std::optional<double> value) const;
};

}  // namespace morvantile::goals
