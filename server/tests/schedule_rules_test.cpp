// Schedule rules: the dates each rhythm gives across month ends, leap days,
// clock changes and week starts, and the field errors for rules that cannot be.
#include "schedule_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;
using Dates = std::vector<std::string>;

json rule(json fields) {
  json base = {{"kind", "note"}, {"name", "Plan"}};
  base.update(fields);
  return base;
}

TEST(ScheduleRules, EachRhythmGivesItsDates) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com", "Europe/Paris", 1);
  auto sam = schedule_user(server, "sam@example.com", "America/New_York", 7);
  struct Case {
    std::string what;
    HttpClient* who;
    json fields;
    std::string from, to;
    Dates dates;
  };
  const std::vector<Case> cases = {
      {"once, on a leap day", ann.get(), {{"freq", "once"}, {"startsOn", "2028-02-29"}}, "2028-02-01", "2028-03-31",
       {"2028-02-29"}},
      {"every 3 days across a month end", ann.get(),
       {{"freq", "day"}, {"interval", 3}, {"startsOn", "2026-01-30"}, {"endsOn", "2026-02-08"}}, "2026-01-01",
       "2026-02-28", {"2026-01-30", "2026-02-02", "2026-02-05", "2026-02-08"}},
      {"daily at a time a clock change skips", ann.get(),
       {{"freq", "day"}, {"startsOn", "2026-03-28"}, {"endsOn", "2026-03-30"}, {"timeOfDay", "02:30"}}, "2026-03-01",
       "2026-03-31", {"2026-03-28", "2026-03-29", "2026-03-30"}},
      {"monthly on the 31st skips short months", ann.get(),
       {{"freq", "month"}, {"byMonthday", {31}}, {"startsOn", "2026-01-01"}}, "2026-01-01", "2026-07-31",
       {"2026-01-31", "2026-03-31", "2026-05-31", "2026-07-31"}},
      {"monthly on the last day lands every month, 29 February too", ann.get(),
       {{"freq", "month"}, {"byMonthday", {-1}}, {"startsOn", "2028-01-15"}}, "2028-01-01", "2028-04-30",
       {"2028-01-31", "2028-02-29", "2028-03-31", "2028-04-30"}},
      {"every other month on the 15th and the last day", ann.get(),
       {{"freq", "month"}, {"interval", 2}, {"byMonthday", {-1, 15, 15}}, {"startsOn", "2026-01-20"}}, "2026-01-01",
       "2026-05-31", {"2026-01-31", "2026-03-15", "2026-03-31", "2026-05-15", "2026-05-31"}},
      {"every 2 weeks on Monday from a Wednesday: the week after next", ann.get(),
       {{"freq", "week"}, {"interval", 2}, {"byWeekday", {1}}, {"startsOn", "2026-03-04"}}, "2026-03-01", "2026-04-05",
       {"2026-03-16", "2026-03-30"}},
      {"every other Sunday, weeks from Monday", ann.get(),
       {{"freq", "week"}, {"interval", 2}, {"byWeekday", {7}}, {"startsOn", "2026-03-02"}}, "2026-03-01", "2026-03-31",
       {"2026-03-08", "2026-03-22"}},
      {"every other Sunday, weeks from Sunday", sam.get(),
       {{"freq", "week"}, {"interval", 2}, {"byWeekday", {7}}, {"startsOn", "2026-03-02"}}, "2026-03-01", "2026-03-31",
       {"2026-03-15", "2026-03-29"}},
      {"weekdays across a year end", ann.get(),
       {{"freq", "week"}, {"byWeekday", {5, 1}}, {"startsOn", "2026-12-28"}, {"endsOn", "2027-01-08"}}, "2026-12-01",
       "2027-01-31", {"2026-12-28", "2027-01-01", "2027-01-04", "2027-01-08"}},
  };
  for (const auto& c : cases) {
    auto schedule = make_schedule(*c.who, rule(c.fields));
    EXPECT_EQ(dates_of(occurrences(*c.who, c.from, c.to, schedule["id"])), c.dates) << c.what;
  }
}

TEST(ScheduleRules, ImpossibleRulesAreRefusedWithTheFormTexts) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com");
  const json weekly = {{"freq", "week"}, {"byWeekday", {1}}, {"startsOn", "2026-03-02"}};
  struct Case {
    json fields;
    std::string field, message;
  };
  auto with = [&](json extra) {
    json body = rule(weekly);
    body.update(extra);
    return body;
  };
  const std::vector<Case> refused = {
      {with({{"interval", 0}}), "interval", "At least 1"},
      {with({{"interval", 1001}}), "interval", "At most 1000"},
      {with({{"freq", "day"}}), "byWeekday", "Weekdays go with a weekly rule."},
      {with({{"freq", "month"}, {"byWeekday", json::array()}, {"byMonthday", {0}}}), "byMonthday",
       "Days of the month are 1 to 31, or -1 for the last day."},
      {with({{"freq", "month"}, {"byWeekday", json::array()}, {"byMonthday", {32}}}), "byMonthday",
       "Days of the month are 1 to 31, or -1 for the last day."},
      {with({{"freq", "month"}, {"byWeekday", json::array()}}), "byMonthday", "Pick at least one day"},
      {with({{"byWeekday", json::array()}}), "byWeekday", "Pick at least one weekday"},
      {with({{"byWeekday", {8}}}), "byWeekday", "Weekdays are 1 (Monday) to 7 (Sunday)."},
      {with({{"endsOn", "2026-03-01"}}), "endsOn", "Must be on or after the start"},
      {with({{"startsOn", nullptr}}), "startsOn", "Choose a start date"},
      {with({{"startsOn", "2026-02-30"}}), "startsOn", "Use a date such as 2026-03-31."},
      {with({{"kind", "task"}, {"name", "  "}}), "name", "Give the task a name"},
      {with({{"name", std::string(201, 'x')}}), "name", "At most 200 characters"},
      {with({{"kind", "metric"}}), "metricId", "Choose a metric"},
      {with({{"kind", "project"}}), "projectId", "Choose a project"},
      {with({{"kind", "cook"}}), "recipeId", "Choose a recipe"},
      {with({{"kind", "cook"}, {"recipeId", "00000000-0000-4000-8000-000000000001"}, {"servings", 0}}), "servings",
       "More than 0"},
      {with({{"kind", "sleep"}}), "kind",
       "Choose what to plan: metric, project, workout, review, note, task, meal or cook."},
      {with({{"timeOfDay", "24:00"}}), "timeOfDay", "Use hours and minutes, such as 07:30."},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/schedules", c.fields);
    ASSERT_EQ(answer.status, 400) << c.fields.dump();
    auto body = answer.json();
    ASSERT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.fields.dump() << answer.body;
    EXPECT_EQ(body["errors"][0]["message"], c.message) << c.fields.dump();
  }
  // The limits themselves are fine; a longer time is cut to hours and minutes.
  auto at_limits = make_schedule(*ann, with({{"interval", 1000}, {"name", std::string(200, 'x')}, {"timeOfDay", "07:30:15"}}));
  EXPECT_EQ(at_limits["interval"], 1000);
  EXPECT_EQ(at_limits["timeOfDay"], "07:30");
  // A one-off has interval 1 and no end; a blank name becomes the kind's label.
  auto once = make_schedule(*ann, {{"kind", "review"}, {"freq", "once"}, {"interval", 5}, {"startsOn", "2026-03-02"},
                                   {"endsOn", "2026-04-01"}});
  EXPECT_EQ(once["interval"], 1);
  EXPECT_EQ(once["endsOn"], nullptr);
  EXPECT_EQ(once["name"], "Review flashcards");
  EXPECT_EQ(ann->get("/api/schedules/occurrences?from=2026-01-01&to=2026-04-04").status, 400) << "93 days";
  EXPECT_EQ(ann->get("/api/schedules/occurrences?from=2026-01-01&to=2026-04-03").status, 200) << "92 days";
}

}  // namespace
}  // namespace morvantile::testing
