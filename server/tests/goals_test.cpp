// Goals over metrics through the API: the form's rules, live status and
// series from the entries in the account's time zone, settings that change
// the whole history, order, archive and the subjects a form names.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "metrics_fixture.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Today in UTC, and n days before it, as YYYY-MM-DD.
std::string utc_day(int days_back = 0) {
  const auto now = std::chrono::system_clock::now() - std::chrono::hours(24 * days_back);
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&t));
  return text;
}

// Logs at noon of a past day, and at the moment of logging for today, which may still be before noon.
void log(HttpClient& client, const json& metric, json value, const std::string& day) {
  json body = {{"value", value}};
  if (day != utc_day(0)) body["occurredAt"] = day + "T12:00:00Z";
  expect_status(client.post("/api/metrics/" + metric["id"].get<std::string>() + "/logs", body), 201);
}

json goal_body(const json& metric, json extra) {
  json body = {{"source", "metric"}, {"metricId", metric["id"]}, {"measure", "sum"},      {"targetMin", 30},
               {"period", "day"},    {"periodEvery", 1},         {"startsOn", utc_day(3)}};
  if (extra.is_object()) body.update(extra);
  return body;
}

TEST(Goals, StatusAndSeriesFollowTheEntries) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto focus = make_metric(*ann, "Focus", "minutes");
  log(*ann, focus, 40, utc_day(3));
  log(*ann, focus, 20, utc_day(2));
  log(*ann, focus, 15, utc_day(2));
  log(*ann, focus, 30, utc_day(1));
  log(*ann, focus, 10, utc_day(0));
  auto goal = expect_status(ann->post("/api/goals", goal_body(focus, {{"name", "Focus daily"}})), 201);
  const std::string path = "/api/goals/" + goal["id"].get<std::string>();
  EXPECT_EQ(goal["metric"]["name"], "Focus");
  EXPECT_EQ(goal["metric"]["unit"]["code"], "minutes");
  const auto& status = goal["status"];
  EXPECT_EQ(status["state"], "active");
  EXPECT_EQ(status["value"], 10.0);
  EXPECT_EQ(status["met"], false);
  EXPECT_EQ(status["streak"], 3) << "today is not over, so the run up to yesterday counts";
  EXPECT_EQ(status["hits"], 3);
  EXPECT_EQ(status["buckets"], 4);
  EXPECT_EQ(status["periodStart"], utc_day(0));
  EXPECT_EQ(status["periodEnd"], utc_day(-1));

  auto series = expect_status(ann->get(path + "/series"), 200)["buckets"];
  ASSERT_EQ(series.size(), 4u);
  EXPECT_EQ(series[0], json({{"start", utc_day(3)}, {"value", 40.0}, {"hit", true}}));
  EXPECT_EQ(series[1]["value"], 35.0);
  EXPECT_EQ(series[2], json({{"start", utc_day(1)}, {"value", 30.0}, {"hit", true}}));
  EXPECT_EQ(series[3], json({{"start", utc_day(0)}, {"value", 10.0}, {"hit", false}}));
  EXPECT_EQ(expect_status(ann->get(path + "/series?from=" + utc_day(1)), 200)["buckets"].size(), 2u);

  // New settings recompute the whole history: a weekly total of at least 60.
  auto weekly = expect_status(ann->patch(path, {{"period", nullptr}, {"targetMin", 60}}), 200);
  EXPECT_EQ(weekly["period"], nullptr);
  EXPECT_EQ(weekly["periodEvery"], 1);
  EXPECT_EQ(weekly["status"]["value"], 115.0);
  EXPECT_EQ(weekly["status"]["met"], true);
  EXPECT_EQ(weekly["status"]["streak"], nullptr);
  EXPECT_EQ(weekly["name"], "Focus daily") << "fields not sent stay";

  // The metric knows the goal watching it; deleting the metric takes the goal along.
  EXPECT_EQ(expect_status(ann->get("/api/metrics/" + focus["id"].get<std::string>()), 200)["goal"]["id"], goal["id"]);
  ASSERT_EQ(ann->del("/api/metrics/" + focus["id"].get<std::string>()).status, 204);
  EXPECT_EQ(ann->get(path).status, 404);
}

TEST(Goals, TheFormsRulesAreTheServersToo) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto walked = make_metric(*ann, "Walked", "yes-no");
  auto weight = make_metric(*ann, "Weight", "kilograms");
  struct Case {
    json body;
    std::string field;
  };
  const std::vector<Case> refused = {
      {goal_body(weight, {{"name", std::string(201, 'n')}}), "name"},
      {goal_body(weight, {{"notes", std::string(10001, 'n')}}), "notes"},
      {goal_body(weight, {{"metricId", nullptr}}), "metricId"},
      {goal_body(weight, {{"metricId", "00000000-0000-4000-8000-0000000000ff"}}), "metricId"},
      {goal_body(weight, {{"source", "horoscope"}}), "source"},
      {goal_body(walked, {{"measure", "avg"}}), "measure"},
      {goal_body(weight, {{"targetMin", nullptr}}), "targetMin"},
      {goal_body(weight, {{"targetMin", 200}, {"targetMax", 190}}), "targetMax"},
      {goal_body(weight, {{"periodEvery", 0}}), "periodEvery"},
      {goal_body(weight, {{"periodEvery", 367}}), "periodEvery"},
      {goal_body(weight, {{"period", "fortnight"}}), "period"},
      {goal_body(weight, {{"startsOn", nullptr}}), "startsOn"},
      {goal_body(weight, {{"startsOn", "2026-02-30"}}), "startsOn"},
      {goal_body(weight, {{"startsOn", "2026-12-10"}, {"endsOn", "2026-12-09"}}), "endsOn"},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/goals", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }
  for (const auto& accepted : {goal_body(weight, {{"name", std::string(200, 'n')}, {"periodEvery", 366}}),
                               goal_body(weight, {{"targetMin", 190}, {"targetMax", 200}, {"measure", "last"}}),
                               goal_body(walked, {{"measure", "count"}, {"endsOn", utc_day(3)}})})
    EXPECT_EQ(ann->post("/api/goals", accepted).status, 201) << accepted.dump();
}

TEST(Goals, OrderArchiveLookupsAndOtherAccounts) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto focus = make_metric(*ann, "Focus", "minutes");
  auto sleep = make_metric(*ann, "Sleep", "hours");
  std::vector<json> goals;
  for (const char* name : {"A", "B", "C"})
    goals.push_back(
        expect_status(ann->post("/api/goals", goal_body(name[0] == 'C' ? sleep : focus, {{"name", name}})), 201));
  auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    const auto page = expect_status(ann->get("/api/goals" + query), 200);
    for (const auto& goal : page["items"]) out.push_back(goal["name"]);
    return out;
  };
  const auto path = [](const json& goal) { return "/api/goals/" + goal["id"].get<std::string>(); };
  ASSERT_EQ(ann->post(path(goals[2]) + "/move", {{"index", 0}}).status, 204);
  EXPECT_EQ(names(""), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(names("?metricId=" + sleep["id"].get<std::string>() + "&limit=1"), (std::vector<std::string>{"C"}));
  auto archived = expect_status(ann->patch(path(goals[0]), {{"archived", true}}), 200);
  EXPECT_FALSE(archived["archivedAt"].is_null());
  EXPECT_EQ(archived["targetMin"], 30.0) << "archiving alone keeps the settings";
  EXPECT_EQ(names(""), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(names("?archivedOnly=true"), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ann->post(path(goals[0]) + "/move", {{"index", 0}}).status, 409);

  auto subjects =
      expect_status(ann->get("/api/goals/subjects?metricId=" + focus["id"].get<std::string>() + "&tagId="), 200);
  EXPECT_EQ(subjects["metric"]["name"], "Focus");
  EXPECT_EQ(subjects["tag"], nullptr);
  EXPECT_EQ(expect_status(bob->get("/api/goals/subjects?metricId=" + focus["id"].get<std::string>()), 200)["metric"],
            nullptr);

  EXPECT_EQ(bob->get(path(goals[1])).status, 404);
  EXPECT_EQ(bob->patch(path(goals[1]), {{"archived", true}}).status, 404);
  EXPECT_EQ(bob->del(path(goals[1])).status, 404);
  EXPECT_EQ(bob->post("/api/goals", goal_body(focus, {})).status, 400) << "another account's metric is not a subject";
  EXPECT_EQ(expect_status(bob->get("/api/goals"), 200)["items"].size(), 0u);

  auto files = exported(server, *ann);
  EXPECT_NE(files["goals/goals.jsonl"].find("\"name\":\"B\""), std::string::npos);
  ASSERT_EQ(ann->del(path(goals[1])).status, 204);
  EXPECT_EQ(ann->get(path(goals[1])).status, 404);
  EXPECT_EQ(ann->get("/api/metrics/" + focus["id"].get<std::string>()).status, 200) << "the metric stays";
}

}  // namespace
}  // namespace morvantile::testing
