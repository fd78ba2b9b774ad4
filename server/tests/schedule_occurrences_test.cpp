// Occurrence states: done, skipped and moved one by one, kept when a schedule
// is changed from a date on, tasks waiting on today, lists, other accounts,
// the export and account deletion.
#include "schedule_fixture.hpp"
#include "store/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace morvantile::testing {
namespace {

using nlohmann::json;
using Dates = std::vector<std::string>;

// Weekdays count from Monday as 1, and 2026-03-02 is a Monday, so March has the 2nd, 4th, 9th,
// 11th, 16th, 18th, 23rd, 25th and 30th. The dates in the tests below rest on this list.
const json mon_wed = {{"kind", "workout"},     {"name", "Run"},         {"freq", "week"},
                      {"byWeekday", {1, 3}},   {"timeOfDay", "07:00"},  {"startsOn", "2026-03-02"}};

// Keyed by the date the rule gave, which a move leaves alone, so a moved occurrence is still found
// under its old day. Pass the items of one schedule only: two that share an original date would
// overwrite each other.
std::map<std::string, json> by_original(const std::vector<json>& items) {
  std::map<std::string, json> out;
  for (const auto& item : items) out[item["originalDate"]] = item;
  return out;
}

// States are set on both sides of the 18th, the schedule is split there, and each half is checked
// for the states that belong to it. The steps build on each other, so their order matters.
TEST(ScheduleOccurrences, DoneSkippedAndMovedSurviveAChangeFromADate) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com");
  auto run = make_schedule(*ann, mon_wed);
  const std::string id = run["id"], base = "/api/schedules/" + id;

  ASSERT_EQ(ann->post(base + "/completions", {{"onDate", "2026-03-02"}}).status, 204);
  ASSERT_EQ(ann->post(base + "/skips", {{"onDate", "2026-03-04"}}).status, 204);
  // Moved out of the first range into the next, and a later one moved earlier.
  ASSERT_EQ(ann->put(base + "/moves/2026-03-09", {{"date", "2026-03-14"}, {"timeOfDay", "09:30"}}).status, 204);
  // The 25th is a Wednesday, a day the changed rule below no longer has.
  ASSERT_EQ(ann->put(base + "/moves/2026-03-25", {{"date", "2026-03-21"}, {"timeOfDay", nullptr}}).status, 204);
  ASSERT_EQ(ann->post(base + "/skips", {{"onDate", "2026-03-23"}}).status, 204);
  ASSERT_EQ(ann->post(base + "/completions", {{"onDate", "2026-03-30"}}).status, 204);

  struct Refused {
    std::string method, path;
    json body;
    long status;
  };
  // A state can only be put on a date the rule produces, and a move needs a real date and a full
  // time. The moves refused for the 9th must leave its earlier move in place, which the checks on
  // the 14th confirm.
  for (const auto& c : std::vector<Refused>{
           {"POST", base + "/completions", {{"onDate", "2026-03-03"}}, 400},  // a Tuesday
           {"POST", base + "/skips", {{"onDate", "2026-03-01"}}, 400},        // before the start
           {"PUT", base + "/moves/2026-03-09", {{"date", "soon"}}, 400},
           {"PUT", base + "/moves/2026-03-09", {{"date", "2026-03-10"}, {"timeOfDay", "7"}}, 400},
           {"POST", "/api/schedules/00000000-0000-4000-8000-000000000001/completions", {{"onDate", "2026-03-02"}}, 404},
       }) {
    auto answer = ann->request(c.method, c.path, c.body.dump(), "application/json");
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << " " << c.body.dump() << answer.body;
  }

  // The rule puts the 2nd, 4th, 9th and 11th in this range; without the moved 9th, three remain.
  auto first = by_original(occurrences(*ann, "2026-03-01", "2026-03-11", id));
  EXPECT_EQ(first.size(), 3u) << "the 9th moved out of the range";
  EXPECT_TRUE(first["2026-03-02"]["done"]);
  EXPECT_TRUE(first["2026-03-04"]["skipped"]);
  // From the 12th to the 14th the rule has no day of its own, so what is found here can only have
  // been moved in.
  auto moved_in = by_original(occurrences(*ann, "2026-03-12", "2026-03-14", id));
  // Counted first, because `[]` on the map would insert a null entry for a missing date.
  ASSERT_EQ(moved_in.count("2026-03-09"), 1u) << "moved in from before the range";
  EXPECT_EQ(moved_in["2026-03-09"]["date"], "2026-03-14");
  EXPECT_EQ(moved_in["2026-03-09"]["timeOfDay"], "09:30");
  EXPECT_TRUE(moved_in["2026-03-09"]["moved"]);

  // From the 18th on: Tuesdays and Thursdays at 18:00.
  json changed = mon_wed;
  // Weekdays 1, 2 and 4 are Monday, Tuesday and Thursday. Monday stays so that the skip on the
  // 23rd and the completion on the 30th still have an occurrence to belong to. The 18th is a
  // Wednesday, so the first new date is the 19th.
  changed.update({{"byWeekday", {1, 2, 4}}, {"timeOfDay", "18:00"}, {"startsOn", "2026-03-18"}, {"fromDate", "2026-03-18"}});
  auto later = expect_status(ann->post(base + "/split", changed), 201);
  const std::string later_id = later["id"];
  EXPECT_EQ(later["splitFromId"], id);
  // The old schedule ends the day before `fromDate`, so the two halves never share a day.
  EXPECT_EQ(expect_status(ann->get(base), 200)["endsOn"], "2026-03-17");

  // Read without a schedule id, so that both halves come from the same answer and a day listed in
  // both would show.
  auto all = occurrences(*ann, "2026-03-01", "2026-03-31");
  Dates earlier_dates, later_dates;
  std::map<std::string, json> later_states;
  for (const auto& item : all) {
    if (item["scheduleId"] == id) earlier_dates.push_back(item["originalDate"]);
    if (item["scheduleId"] == later_id) later_states[item["originalDate"]] = item;
  }
  // The 9th now falls on the 14th, after the 11th, so the order of the answer need not be that of
  // the original dates.
  std::sort(earlier_dates.begin(), earlier_dates.end());
  EXPECT_EQ(earlier_dates, (Dates{"2026-03-02", "2026-03-04", "2026-03-09", "2026-03-11", "2026-03-16"}));
  Dates later_originals;
  for (const auto& [day, item] : later_states) later_originals.push_back(day);
  // The 25th is gone together with its move, since the new rule has no Wednesday to carry it.
  EXPECT_EQ(later_originals, (Dates{"2026-03-19", "2026-03-23", "2026-03-24", "2026-03-26", "2026-03-30", "2026-03-31"}));
  EXPECT_TRUE(later_states["2026-03-23"]["skipped"]) << "a Monday skip stays with the new half";
  EXPECT_TRUE(later_states["2026-03-30"]["done"]);
  EXPECT_EQ(later_states["2026-03-24"]["timeOfDay"], "18:00");
  EXPECT_TRUE(by_original(occurrences(*ann, "2026-03-01", "2026-03-11", id))["2026-03-02"]["done"])
      << "the earlier half keeps its history";

  // Moving back onto its own day and time is putting it back; so is DELETE.
  ASSERT_EQ(ann->put(base + "/moves/2026-03-09", {{"date", "2026-03-09"}, {"timeOfDay", "07:00"}}).status, 204);
  EXPECT_FALSE(by_original(occurrences(*ann, "2026-03-09", "2026-03-09", id))["2026-03-09"]["moved"]);
  // Undoing names the original date in the path, just as setting the state named it in the body.
  ASSERT_EQ(ann->del(base + "/completions/2026-03-02").status, 204);
  ASSERT_EQ(ann->del(base + "/skips/2026-03-04").status, 204);
  auto cleared = by_original(occurrences(*ann, "2026-03-01", "2026-03-04", id));
  EXPECT_FALSE(cleared["2026-03-02"]["done"]);
  EXPECT_FALSE(cleared["2026-03-04"]["skipped"]);
  // Done and skipped exclude each other.
  ASSERT_EQ(ann->post(base + "/completions", {{"onDate", "2026-03-04"}}).status, 204);
  // The second request is accepted rather than refused: the later state replaces the earlier one.
  ASSERT_EQ(ann->post(base + "/skips", {{"onDate", "2026-03-04"}}).status, 204);
  auto last = by_original(occurrences(*ann, "2026-03-04", "2026-03-04", id))["2026-03-04"];
  EXPECT_TRUE(last["skipped"]);
  EXPECT_FALSE(last["done"]);

  // `later` starts on the 18th, the same day as `fromDate`, so no earlier half would be left. The
  // answer is therefore 200 for a changed schedule and not 201 for a new one.
  EXPECT_EQ(ann->post("/api/schedules/" + later_id + "/split", changed).status, 200)
      << "a change from the first day changes the schedule itself";
  json once = {{"kind", "note"}, {"freq", "once"}, {"startsOn", "2026-03-05"}};
  auto one_off = make_schedule(*ann, once);
  once["fromDate"] = "2026-03-06";
  // A one-off has a single day, so there is nothing to continue from a later date.
  EXPECT_EQ(ann->post("/api/schedules/" + one_off["id"].get<std::string>() + "/split", once).status, 400);
  ASSERT_EQ(ann->del(base).status, 204);
  EXPECT_EQ(ann->get(base).status, 404);
  // Deleting the earlier half leaves the later one standing, with its link back cleared.
  EXPECT_EQ(expect_status(ann->get("/api/schedules/" + later_id), 200)["splitFromId"], nullptr);
}

TEST(ScheduleOccurrences, TasksWaitOnTodayUntilDoneOrSkipped) {
  TestServer server;
  // Kiritimati is 14 hours ahead of UTC, so for much of the day its date is already tomorrow's
  // there. A server that took today from UTC would then give the wrong date.
  auto ann = schedule_user(server, "ann@example.com", "Pacific/Kiritimati");
  // Today is taken from the server's answer, so the test needs no time zone arithmetic of its own.
  const std::string today = expect_status(ann->get("/api/today"), 200)["date"];
  const std::string yesterday = add_days(today, -1);
  auto task = make_schedule(*ann, {{"kind", "task"}, {"name", "Call the bank"}, {"freq", "once"}, {"startsOn", yesterday}});
  // Same date and frequency as the task, so the kind alone decides that one waits and the other
  // does not.
  auto note = make_schedule(*ann, {{"kind", "note"}, {"freq", "once"}, {"startsOn", yesterday}});
  make_schedule(*ann, {{"kind", "note"}, {"name", "Journal"}, {"freq", "day"}, {"startsOn", today}});
  EXPECT_TRUE(task["awaitingResolution"]);
  EXPECT_FALSE(note["awaitingResolution"]);

  auto now = expect_status(ann->get("/api/today"), 200);
  EXPECT_EQ(now["timeZone"], "Pacific/Kiritimati");
  // Yesterday's task and today's journal entry; yesterday's note has simply passed. The task comes
  // first and keeps yesterday as its original date.
  ASSERT_EQ(now["occurrences"].size(), 2u) << now.dump();
  EXPECT_EQ(now["occurrences"][0]["name"], "Call the bank");
  EXPECT_EQ(now["occurrences"][0]["originalDate"], yesterday);
  EXPECT_EQ(now["occurrences"][1]["name"], "Journal");

  // Waiting tasks stay among the active schedules; a passed one-off does not.
  auto names = [&](const std::string& status) {
    Dates out;
    const auto page = expect_status(ann->get("/api/schedules?status=" + status), 200);
    for (const auto& item : page["items"]) out.push_back(item["name"]);
    return out;
  };
  EXPECT_EQ(names("active"), (Dates{"Call the bank", "Journal"}));
  // The one-off note was made without a name, and the list shows "Write a note" for it.
  EXPECT_EQ(names("past"), (Dates{"Write a note"}));

  const std::string task_path = "/api/schedules/" + task["id"].get<std::string>();
  // The completion names yesterday, the task's own date, and not the day on which it is ticked
  // off.
  ASSERT_EQ(ann->post(task_path + "/completions", {{"onDate", yesterday}}).status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/today"), 200)["occurrences"].size(), 1u);
  EXPECT_FALSE(expect_status(ann->get(task_path), 200)["awaitingResolution"]);
  EXPECT_EQ(names("past"), (Dates{"Call the bank", "Write a note"}));
  // Taking the completion back makes the task wait again, so its absence from today after the next
  // step is due to the move alone.
  ASSERT_EQ(ann->del(task_path + "/completions/" + yesterday).status, 204);
  ASSERT_EQ(ann->put(task_path + "/moves/" + yesterday, {{"date", add_days(today, 2)}}).status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/today"), 200)["occurrences"].size(), 1u) << "moved on: no longer waiting";
}

TEST(ScheduleOccurrences, ListsPageByNameAndArchiveOrRestore) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com");
  for (const char* name : {"beta", "Alpha", "gamma", "delta 50%"})
    make_schedule(*ann, {{"kind", "note"}, {"name", name}, {"freq", "day"}, {"startsOn", "2026-01-01"}});
  // Its last day is long past, so it must be missing from the plain list and turn up under `past`.
  auto ended = make_schedule(*ann, {{"kind", "note"}, {"name", "Ended"}, {"freq", "day"}, {"startsOn", "2020-01-01"},
                                    {"endsOn", "2020-02-01"}});
  auto first = expect_status(ann->get("/api/schedules?limit=2"), 200);
  ASSERT_EQ(first["items"].size(), 2u);
  EXPECT_EQ(first["items"][0]["name"], "Alpha");
  EXPECT_EQ(first["items"][1]["name"], "beta");
  auto second = expect_status(ann->get("/api/schedules?limit=2&cursor=" + first["nextCursor"].get<std::string>()), 200);
  EXPECT_EQ(second["items"][0]["name"], "delta 50%");
  // The four running schedules fill two pages exactly. The cursor is null although the second page
  // is full, so a client is not sent on to an empty third one.
  EXPECT_EQ(second["nextCursor"], nullptr);
  // `%25` is a percent sign once decoded. Only "delta 50%" contains one; taken as an SQL wildcard
  // it would match every name.
  EXPECT_EQ(expect_status(ann->get("/api/schedules?q=%25"), 200)["items"].size(), 1u);
  EXPECT_EQ(expect_status(ann->get("/api/schedules?q=AMM"), 200)["items"][0]["name"], "gamma");
  EXPECT_EQ(ann->get("/api/schedules?status=old").status, 400);

  const std::string alpha = first["items"][0]["id"];
  // A body with `archived` alone changes nothing else, unlike the full edit further down.
  auto archived = expect_status(ann->patch("/api/schedules/" + alpha, {{"archived", true}}), 200);
  EXPECT_NE(archived["archivedAt"], nullptr);
  EXPECT_EQ(occurrences(*ann, "2026-01-01", "2026-01-02", alpha).size(), 0u) << "archived plans leave the calendar";
  auto past = expect_status(ann->get("/api/schedules?status=past"), 200)["items"];
  // Past holds both the archived schedule and the one that ended, in order of name.
  ASSERT_EQ(past.size(), 2u);
  EXPECT_EQ(past[0]["name"], "Alpha");
  EXPECT_EQ(past[1]["id"], ended["id"]);
  EXPECT_EQ(expect_status(ann->patch("/api/schedules/" + alpha, {{"archived", false}}), 200)["archivedAt"], nullptr);

  // Editing replaces every field; left-out ones clear.
  auto edited = expect_status(ann->patch("/api/schedules/" + alpha, {{"kind", "note"}, {"name", "Alpha"}, {"freq", "week"},
                                                                        {"byWeekday", {6}}, {"startsOn", "2026-01-01"}}),
                              200);
  EXPECT_EQ(edited["byWeekday"], json({6}));
  EXPECT_EQ(edited["timeOfDay"], nullptr);
  // A weekly schedule needs its weekdays. The 6 saved just before is not carried over to fill the
  // gap.
  EXPECT_EQ(ann->patch("/api/schedules/" + alpha, {{"kind", "note"}, {"freq", "week"}, {"startsOn", "2026-01-01"}}).status,
            400);
}

TEST(ScheduleOccurrences, OtherAccountsSeeNothingAndDeletionTakesItAll) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com");
  auto bob = schedule_user(server, "bob@example.com");
  auto run = make_schedule(*ann, mon_wed);
  const std::string base = "/api/schedules/" + run["id"].get<std::string>();
  // There has to be a real skip on the 4th, so that Bob's DELETE of it below gets its 404 because
  // of the account and not because nothing is there.
  ASSERT_EQ(ann->post(base + "/skips", {{"onDate", "2026-03-04"}}).status, 204);
  json split_body = mon_wed;
  split_body["fromDate"] = "2026-03-09";
  // Each request would be valid from Ann. Bob gets 404 for all of them, the same as for an id that
  // does not exist, so he cannot learn that the schedule is there.
  for (const auto& [method, path, body] : std::vector<std::tuple<std::string, std::string, json>>{
           {"GET", base, nullptr},
           {"PATCH", base, {{"archived", true}}},
           {"DELETE", base, nullptr},
           {"POST", base + "/completions", {{"onDate", "2026-03-02"}}},
           {"DELETE", base + "/skips/2026-03-04", nullptr},
           {"PUT", base + "/moves/2026-03-02", {{"date", "2026-03-03"}}},
           {"POST", base + "/split", split_body},
       }) {
    // A null body stands for none, and then no content type is sent either.
    auto answer = bob->request(method, path, body.is_null() ? "" : body.dump(), body.is_null() ? "" : "application/json");
    EXPECT_EQ(answer.status, 404) << method << " " << path;
  }
  EXPECT_TRUE(occurrences(*bob, "2026-03-01", "2026-03-31").empty());

  // The export has to be read before the account is deleted further down.
  auto entries = exported(server, *ann);
  EXPECT_NE(entries["schedule/schedules.jsonl"].find("\"name\":\"Run\""), std::string::npos);
  EXPECT_NE(entries["schedule/occurrences.jsonl"].find("2026-03-04"), std::string::npos);

  // The id is needed for the queries at the end, and Ann can no longer ask for it once her account
  // is gone.
  const std::string ann_id = expect_status(ann->get("/api/account"), 200)["account"]["id"];
  // Gives `schedule_feeds` a row to lose; without it the count of 0 below would prove nothing for
  // that table.
  ASSERT_EQ(ann->post("/api/schedules/feed", json::object()).status, 201);
  ASSERT_EQ(ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(), "application/json").status,
            204);
  // The tables are read directly, since no request can be made for an account that is gone.
  auto store = store::Store::open(server.database_url(), 1);
  store->read([&](store::Tx& tx) {
    for (const char* table : {"schedules", "schedule_occurrences", "schedule_feeds"}) {
      // A table name cannot be a bound parameter, so it is joined in from the fixed list above,
      // while the id is bound. COUNT gives one row even when nothing matches, so `left` can be
      // used without a check.
      auto left = tx.query_one(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE account_id = :id", {{"id", ann_id}});
      EXPECT_EQ(left->integer("n"), 0) << table;
    }
  });
}

TEST(ScheduleOccurrences, AMetricScheduleNamesItsMetricAndOnlyTheAccountsOwn) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com");
  auto bob = schedule_user(server, "bob@example.com");
  json unit;
  // The unit's id is looked up by its code, so the test does not depend on how ids are given out.
  const auto units = expect_status(ann->get("/api/units?limit=100"), 200);
  for (const auto& item : units["items"])
    if (item["code"] == "kilograms") unit = item["id"];
  auto weight = expect_status(ann->post("/api/metrics", {{"name", "Weight"}, {"unitId", unit}}), 201);
  const json fields = {{"kind", "metric"}, {"metricId", weight["id"]}, {"freq", "day"}, {"startsOn", "2026-03-02"}};
  auto schedule = make_schedule(*ann, fields);
  // The schedule was sent without a name; its subject gives the metric's, and the occurrence
  // carries the same.
  EXPECT_EQ(schedule["subject"], json({{"name", "Weight"}}));
  EXPECT_EQ(occurrences(*ann, "2026-03-02", "2026-03-02")[0]["subject"], json({{"name", "Weight"}}));

  // Bob sends exactly the body that worked for Ann. The refusal is a 400 on `metricId`, because
  // the metric is a field of the request and not the thing addressed by the path.
  auto refused = bob->post("/api/schedules", fields);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(error_fields(refused), std::vector<std::string>{"metricId"}) << "another account's metric is not one to choose";
}

}  // namespace
}  // namespace morvantile::testing
