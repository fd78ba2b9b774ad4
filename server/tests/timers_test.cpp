// Timer presets: what each kind needs, the limits of lengths and names, the
// project link and what happens to it, and other accounts.
#include "notes_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

const json pomodoro = {{"name", "Deep work"},   {"kind", "pomodoro"},       {"focusSeconds", 1500},
                       {"shortBreakSeconds", 300}, {"longBreakSeconds", 900}, {"rounds", 4}};

TEST(TimerPresets, EachKindNeedsItsLengthsWithinLimits) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto with = [](json body, const std::string& field, json value) {
    if (value.is_null()) body.erase(field); else body[field] = value;
    return body;
  };
  const json countdown = {{"name", "Tea"}, {"kind", "countdown"}, {"countdownSeconds", 180}};
  struct Case {
    json body;
    long status;
    std::string field;
  };
  const std::vector<Case> cases = {
      {pomodoro, 201, ""},
      {countdown, 201, ""},
      {{{"name", "Run"}, {"kind", "stopwatch"}}, 201, ""},
      {with(countdown, "countdownSeconds", 604800), 201, ""},
      {with(countdown, "countdownSeconds", 604801), 400, "countdownSeconds"},
      {with(countdown, "countdownSeconds", 0), 400, "countdownSeconds"},
      {with(countdown, "countdownSeconds", nullptr), 400, "countdownSeconds"},
      {with(pomodoro, "rounds", 100), 201, ""},
      {with(pomodoro, "rounds", 101), 400, "rounds"},
      {with(pomodoro, "rounds", 0), 400, "rounds"},
      {with(pomodoro, "shortBreakSeconds", nullptr), 400, "shortBreakSeconds"},
      {with(pomodoro, "name", std::string(100, 'x')), 201, ""},
      {with(pomodoro, "name", std::string(101, 'x')), 400, "name"},
      {with(pomodoro, "name", "  "), 400, "name"},
      {with(pomodoro, "kind", "egg"), 400, "kind"},
      {with(pomodoro, "projectItemId", "5c7d4f8e-8a57-4a55-9a43-0d8f1b1d6b10"), 400, "projectId"},
      {with(pomodoro, "projectId", "5c7d4f8e-8a57-4a55-9a43-0d8f1b1d6b10"), 400, "projectId"},
  };
  for (const auto& c : cases) {
    auto answer = ann->post("/api/timers", c.body);
    EXPECT_EQ(answer.status, c.status) << c.body.dump() << ": " << answer.body;
    if (!c.field.empty()) EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }
  auto tea = expect_status(ann->post("/api/timers", countdown), 201);
  EXPECT_TRUE(tea["focusSeconds"].is_null()) << "a countdown keeps no Pomodoro lengths";
  auto page = expect_status(ann->get("/api/timers?limit=3"), 200);
  EXPECT_EQ(page["items"][0]["name"], "Deep work") << "presets list in the order they were made";
  auto rest = expect_status(ann->get("/api/timers?cursor=" + page["nextCursor"].get<std::string>()), 200);
  EXPECT_EQ(page["items"].size() + rest["items"].size(), 7u);
}

TEST(TimerPresets, ProjectLinksShowCurrentNamesAndGoWithTheProject) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto project = expect_status(ann->post("/api/projects", {{"name", "Thesis"}, {"statuses", {"To do"}}}), 201);
  const std::string project_id = project["id"];
  const std::string card_id =
      expect_status(ann->post("/api/projects/" + project_id + "/items", {{"title", "Chapter 1"}}), 201)["id"];
  auto other = expect_status(ann->post("/api/projects", {{"name", "Other"}, {"statuses", {"To do"}}}), 201);

  auto body = pomodoro;
  body["projectId"] = project_id;
  body["projectItemId"] = card_id;
  auto preset = expect_status(ann->post("/api/timers", body), 201);
  EXPECT_EQ(preset["projectName"], "Thesis");
  EXPECT_EQ(preset["projectItemTitle"], "Chapter 1");
  const std::string id = preset["id"];

  auto elsewhere = body;
  elsewhere["projectId"] = other["id"];
  EXPECT_EQ(error_fields(ann->put("/api/timers/" + id, elsewhere)), std::vector<std::string>{"projectItemId"})
      << "a card of another project";
  EXPECT_EQ(error_fields(bob->post("/api/timers", body)), (std::vector<std::string>{"projectId"}))
      << "another account's project";
  EXPECT_EQ(bob->get("/api/timers/" + id).status, 404);
  EXPECT_EQ(bob->put("/api/timers/" + id, pomodoro).status, 404);
  EXPECT_EQ(bob->del("/api/timers/" + id).status, 404);

  expect_status(ann->patch("/api/project-items/" + card_id, {{"title", "Chapter one"}}), 200);
  EXPECT_EQ(expect_status(ann->get("/api/timers/" + id), 200)["projectItemTitle"], "Chapter one");
  EXPECT_NE(exported(server, *ann)["timers/presets.jsonl"].find("Deep work"), std::string::npos);

  ASSERT_EQ(ann->del("/api/projects/" + project_id).status, 204);
  auto unlinked = expect_status(ann->get("/api/timers/" + id), 200);
  EXPECT_TRUE(unlinked["projectId"].is_null());
  EXPECT_TRUE(unlinked["projectItemId"].is_null());

  auto replaced = expect_status(ann->put("/api/timers/" + id, {{"name", "Tea"}, {"kind", "countdown"}, {"countdownSeconds", 60}}), 200);
  EXPECT_TRUE(replaced["rounds"].is_null()) << "replacing drops the other kind's fields";
  ASSERT_EQ(ann->del("/api/timers/" + id).status, 204);
  EXPECT_EQ(ann->get("/api/timers/" + id).status, 404);
}

}  // namespace
}  // namespace morvantile::testing
