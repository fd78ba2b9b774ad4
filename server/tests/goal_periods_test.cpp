// The periods of a goal, the value of each by its measure, and the status
// worked out from them.
#include <gtest/gtest.h>

#include "goals/goal_status.hpp"
#include "time/zone_days.hpp"

namespace morvantile::goals {
namespace {

// The goal calculations are tested in the order they build on each other, with fixed dates and no
// clock or database. A window and a period length are first cut into buckets, then the events of a
// bucket become one value by the goal's measure, and a target decides whether that value is a hit.
// The status test starts from finished period values and derives state, progress and streak for a
// given day.
Day day(const char* text) { return *time::parse_date(text); }

// Writes each bucket as "start..end", where the end is the first day after the bucket, so
// neighbouring buckets share a date without overlapping.
std::vector<std::string> starts(const std::vector<Bucket>& list) {
  std::vector<std::string> out;
  for (const auto& b : list) out.push_back(time::format_date(b.start) + ".." + time::format_date(b.end));
  return out;
}

TEST(GoalPeriods, PeriodsFollowTheCalendarFromTheGoalsStart) {
  struct Case {
    const char* name;
    Period period;
    int every;
    Window window;
    const char* until;
    int week_start;
    std::vector<std::string> expected;
  };
  // Week and month periods follow the calendar, so a start in mid-period makes a short first one:
  // from Thursday 2026-12-17 with weeks from Monday (1), it ends on the 21st. With weeks from
  // Sunday (7) it ends on the 20th. The window's last day is included, so an end of 2026-12-23
  // gives a bucket end of the 24th. The period holding `until` is returned whole, and a start
  // after `until` gives no periods.
  const std::vector<Case> cases = {
      {"days",
       Period::day,
       1,
       {day("2026-02-27")},
       "2026-03-01",
       1,
       {"2026-02-27..2026-02-28", "2026-02-28..2026-03-01", "2026-03-01..2026-03-02"}},
      {"weeks from Monday, a Thursday start",
       Period::week,
       1,
       {day("2026-12-17")},
       "2026-12-28",
       1,
       {"2026-12-17..2026-12-21", "2026-12-21..2026-12-28", "2026-12-28..2027-01-04"}},
      {"weeks from Sunday",
       Period::week,
       1,
       {day("2026-12-17")},
       "2026-12-21",
       7,
       {"2026-12-17..2026-12-20", "2026-12-20..2026-12-27"}},
      {"every other week",
       Period::week,
       2,
       {day("2026-12-14")},
       "2026-12-29",
       1,
       {"2026-12-14..2026-12-28", "2026-12-28..2027-01-11"}},
      {"months across a leap February",
       Period::month,
       1,
       {day("2028-01-31")},
       "2028-03-01",
       1,
       {"2028-01-31..2028-02-01", "2028-02-01..2028-03-01", "2028-03-01..2028-04-01"}},
      {"the end cuts the last period",
       Period::week,
       1,
       {day("2026-12-14"), day("2026-12-23")},
       "2027-01-30",
       1,
       {"2026-12-14..2026-12-21", "2026-12-21..2026-12-24"}},
      {"the whole window",
       Period::none,
       1,
       {day("2026-12-01"), day("2026-12-31")},
       "2026-12-18",
       1,
       {"2026-12-01..2027-01-01"}},
      {"not started yet", Period::day, 1, {day("2027-01-01")}, "2026-12-18", 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(starts(buckets(c.period, c.every, c.window, c.window.starts_on, day(c.until), c.week_start)), c.expected)
        << c.name;
  // A later `from` leaves out the periods that end before it.
  EXPECT_EQ(starts(buckets(Period::day, 1, {day("2026-12-01")}, day("2026-12-17"), day("2026-12-18"), 1)),
            (std::vector<std::string>{"2026-12-17..2026-12-18", "2026-12-18..2026-12-19"}));
}

TEST(GoalPeriods, MeasuresAndTargets) {
  const std::vector<GoalEvent> events = {{day("2026-12-01"), 3}, {day("2026-12-01"), 9}, {day("2026-12-02"), 6}};
  struct Case {
    const char* measure;
    std::optional<double> all, none;
  };
  // The three events add up to 18, which gives an average of 6 and a maximum of 9, and the last
  // value is 6. Without events, count, sum and duration are 0, but avg, max and last have no value
  // at all.
  const std::vector<Case> cases = {
      {"count", 3, 0},          {"sum", 18, 0},           {"duration", 18, 0},
      {"avg", 6, std::nullopt}, {"max", 9, std::nullopt}, {"last", 6, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(measure_value(c.measure, events), c.all) << c.measure;
    EXPECT_EQ(measure_value(c.measure, {}), c.none) << c.measure;
  }
  // Both bounds are inclusive: 20 meets a minimum of 20, and 5 meets a maximum of 5. A period
  // without a value does not hit.
  EXPECT_TRUE((Target{20, std::nullopt}.hit(20)));
  EXPECT_FALSE((Target{20, std::nullopt}.hit(19.99)));
  EXPECT_TRUE((Target{std::nullopt, 5}.hit(5)));
  EXPECT_FALSE((Target{std::nullopt, 5}.hit(5.01)));
  EXPECT_TRUE((Target{190, 200}.hit(195)));
  EXPECT_FALSE((Target{190, 200}.hit(std::nullopt)));
}

TEST(GoalPeriods, StatusOfTheCurrentPeriodAndTheRunBeforeIt) {
  const Window window{day("2026-12-01"), day("2026-12-31")};
  const GoalRule daily{Period::day, 1, window, {20, std::nullopt}};
  auto period = [](const char* start, std::optional<double> value, bool hit) {
    return PeriodValue{{day(start), day(start) + std::chrono::days(1)}, value, hit};
  };
  // The miss on the 16th separates the hit on the 15th from the run of the 17th and 18th. That
  // makes 3 hits in all but a streak of only 2.
  const std::vector<PeriodValue> periods = {period("2026-12-15", 25, true), period("2026-12-16", 0, false),
                                            period("2026-12-17", 21, true), period("2026-12-18", 30, true),
                                            period("2026-12-19", 5, false)};
  auto status = goal_status(daily, periods, day("2026-12-19"));
  EXPECT_EQ(status["state"], "active");
  EXPECT_EQ(status["met"], false);
  EXPECT_EQ(status["value"], 5.0);
  // Progress towards a minimum is the value over the target, here 5 / 20. daysLeft counts from the
  // 19th to the window's last day, the 31st, which is 12.
  EXPECT_DOUBLE_EQ(status["progress"].get<double>(), 0.25);
  EXPECT_EQ(status["streak"], 2) << "today not hit yet leaves the run up to yesterday";
  EXPECT_EQ(status["hits"], 3);
  EXPECT_EQ(status["buckets"], 5);
  EXPECT_EQ(status["daysLeft"], 12);
  EXPECT_EQ(status["periodStart"], "2026-12-19");
  EXPECT_EQ(status["periodEnd"], "2026-12-20");

  EXPECT_EQ(goal_status(daily, {}, day("2026-11-30"))["state"], "upcoming");
  EXPECT_EQ(goal_status(daily, periods, day("2027-01-02"))["state"], "ended");
  // With a single period for the whole window, the state after the end is the result itself, met
  // or missed, where the daily goal is only ended. There is no run of periods either, so its
  // streak is null.
  const GoalRule total{Period::none, 1, window, {100, std::nullopt}};
  const std::vector<PeriodValue> whole = {{{day("2026-12-01"), day("2027-01-01")}, 120, true}};
  EXPECT_EQ(goal_status(total, whole, day("2027-01-02"))["state"], "met");
  EXPECT_EQ(goal_status(total, {{{day("2026-12-01"), day("2027-01-01")}, 80, false}}, day("2027-01-02"))["state"],
            "missed");
  EXPECT_EQ(goal_status(total, whole, day("2026-12-20"))["streak"], nullptr);
  // With only a maximum, progress past the limit is the limit over the value: 5 / 10 gives 0.5.
  const GoalRule limit{Period::week, 1, window, {std::nullopt, 5}};
  EXPECT_DOUBLE_EQ(
      goal_status(limit, {{{day("2026-12-14"), day("2026-12-21")}, 10, false}}, day("2026-12-18"))["progress"]
          .get<double>(),
      0.5);
}

}  // namespace
}  // namespace morvantile::goals
