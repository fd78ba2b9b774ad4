/*
 * Cuts a goal's window into periods and works out the value of the events in one. Periods are laid
 * out from the natural start of the one holding the goal's first day and then trimmed to the
 * window. Callers sort events into the buckets, pass each bucket's events to measure_value and the
 * result to Target::hit.
 */
#include "goals/goal_periods.hpp"

#include <algorithm>

namespace morvantile::goals {

namespace {

using std::chrono::days;
using std::chrono::months;
using std::chrono::year_month_day;

// The first day of the natural period holding `day`.
Day natural_start(Period period, Day day, int week_start) {
  switch (period) {
    case Period::week: {
      const unsigned iso = std::chrono::weekday(day).iso_encoding();  // 1 = Monday ... 7 = Sunday
      // Counts the days back to the last week start; adding 7 keeps the unsigned difference from
      // ending up wrapped. A Wednesday (3) with weeks from Sunday (7) gives (3 - 7 + 7) % 7 = 3
      // days back.
      return day - days((iso - static_cast<unsigned>(week_start) + 7) % 7);
    }
    case Period::month: {
      const year_month_day ymd(day);
      return Day(ymd.year() / ymd.month() / 1);
    }
    default:
      return day;
  }
}

Day advance(Period period, Day start, int count) {
  switch (period) {
    case Period::day:
      return start + days(count);
    case Period::week:
      return start + days(7 * count);
    case Period::month: {
      const year_month_day ymd(start);
      // Adding months to a year and month carries into the year: November 2024 plus 3 is February
      // 2025. The result is the first of the month, so month lengths do not matter.
      return Day((ymd.year() / ymd.month() + months(count)) / 1);
    }
    default:
      return start;
  }
}

}  // namespace

// An empty name is a valid "no period", while nullopt means the name is unknown.
std::optional<Period> period_named(const std::string& name) {
  if (name.empty()) return Period::none;
  if (name == "day") return Period::day;
  if (name == "week") return Period::week;
  if (name == "month") return Period::month;
  return std::nullopt;
}

std::string period_name(Period period) {
  switch (period) {
    case Period::day:
      return "day";
    case Period::week:
      return "week";
    case Period::month:
      return "month";
    default:
      return "";
  }
}

std::vector<Bucket> buckets(Period period, int every, const Window& window, Day from, Day until, int week_start) {
  const Day first = window.starts_on;
  const Day stop = window.ends_on ? std::min(until, *window.ends_on) : until;
  std::vector<Bucket> out;
  if (stop < first || until < from) return out;
  if (period == Period::none) {
    out.push_back({first, (window.ends_on ? *window.ends_on : until) + days(1)});
    return out;
  }
  every = std::max(every, 1);
  // Weeks from Monday, every 2, starting Wednesday 2024-01-03: the origin is 01-01, so the first
  // bucket runs from 01-03 to 01-15 and the next from 01-15 to 01-29, ends excluded.
  const Day origin = natural_start(period, first, week_start);
  // Whole periods of `every` from the origin; skip those that end before `from`.
  for (int n = 0;; n += every) {
    // Counted from the origin by n, so that trimming a bucket to the window cannot shift the ones
    // after it.
    const Day start = advance(period, origin, n);
    if (start > stop) break;
    Day end = advance(period, origin, n + every);
    if (window.ends_on) end = std::min(end, *window.ends_on + days(1));
    // The end is exclusive, so a period whose end equals `from` finished the day before and is
    // left out.
    if (end <= from) continue;
    out.push_back({std::max(start, first), end});
  }
  return out;
}

std::optional<double> measure_value(const std::string& measure, const std::vector<GoalEvent>& events) {
  if (measure == "count") return static_cast<double>(events.size());
  if (measure == "sum" || measure == "duration") {
    double total = 0;
    for (const auto& event : events) total += event.value;
    return total;
  }
  // Must precede the measures below: an average would divide by zero, and max and last would read
  // an element that is not there.
  if (events.empty()) return std::nullopt;
  if (measure == "avg") {
    double total = 0;
    for (const auto& event : events) total += event.value;
    return total / static_cast<double>(events.size());
  }
  if (measure == "max")
    return std::max_element(events.begin(), events.end(), [](auto& a, auto& b) { return a.value < b.value; })->value;
  return events.back().value;  // last
}

// Both bounds are inclusive and a missing one does not limit. A period without a value is not a
// hit.
bool Target::hit(std::optional<double> value) const {
  if (!value) return false;
  if (min && *value < *min) return false;
  if (max && *value > *max) return false;
  return true;
}

}  // namespace morvantile::goals
