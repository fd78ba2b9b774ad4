// A poll's life from draft to ended, ballots, closing by the end date, and
// results read from ballots.
#include "feedback_fixture.hpp"
#include "store/timestamp.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// An instant the given number of milliseconds from now, as text for an endDate. A negative number
// gives one in the past.
std::string in_ms(int ms) { return store::format_instant(store::now() + std::chrono::milliseconds(ms)); }

// Follows one poll through draft, active, ended and deleted, with a second draft beside it. The
// steps build on each other: the second draft first shows that only one poll can be active, then
// lends a foreign proposal to the refused ballots, and at last starts once the first poll has
// ended.
TEST(Polls, FromDraftToEnded) {
  TestServer server(with_feedback_admin());
  auto admin = signed_in_browser(server, feedback_admin);
  auto ann = signed_in_browser(server, "ann@example.com");
  // Having no poll is a normal answer with all three members present, not a 404.
  EXPECT_EQ(expect_status(ann->get("/api/polls/current"), 200), json({{"poll", nullptr}, {"items", json::array()}, {"ballot", nullptr}}));

  // A draft may be saved with a single proposal; the minimum of two is checked when it is started.
  auto lonely = make_poll(*admin, {"Only one"});
  EXPECT_EQ(admin->post("/api/admin/polls/" + id_of(lonely) + "/start", json::object()).json()["detail"],
            "Add at least 2 proposals");
  auto poll = make_poll(*admin, {" Maps ", "Music", "Mail"}, {{"description", "Pick"}});
  EXPECT_EQ(poll["status"], "draft");
  // The title was sent with spaces around it and comes back trimmed.
  EXPECT_EQ(poll["items"][0]["title"], "Maps");
  const auto id = id_of(poll);
  EXPECT_EQ(ann->put("/api/polls/" + id + "/ballot", {{"yes", json::array()}, {"no", json::array()}}).status, 409)
      << "a draft takes no votes";
  EXPECT_EQ(expect_status(ann->get("/api/polls/current"), 200)["poll"], nullptr) << "voters never see drafts";

  auto started = expect_status(admin->post("/api/admin/polls/" + id + "/start", json::object()), 200);
  EXPECT_EQ(started["status"], "active");
  EXPECT_TRUE(started["startedAt"].is_string());
  // The body would do for a draft, so the refusal comes from the poll's status alone.
  EXPECT_EQ(admin->put("/api/admin/polls/" + id, {{"title", "Changed"}, {"items", {{{"title", "A"}}}}}).json()["detail"],
            "Only a draft poll can be edited.");
  auto other = make_poll(*admin, {"A", "B"});
  EXPECT_EQ(admin->post("/api/admin/polls/" + id_of(other) + "/start", json::object()).json()["detail"],
            "End the active poll first");
  // An active poll cannot be deleted. The same call succeeds further down, once the poll has
  // ended.
  EXPECT_EQ(admin->del("/api/admin/polls/" + id).status, 409);

  // A ballot: proposals left out are indifferent; comments become poll comments.
  auto current = expect_status(ann->get("/api/polls/current"), 200);
  EXPECT_EQ(current["poll"]["id"], id);
  EXPECT_EQ(current["items"].size(), 3u);
  // The ballot is null until this user has voted, which differs from a ballot that has empty
  // lists.
  EXPECT_EQ(current["ballot"], nullptr);
  const auto maps = id_of(poll["items"][0]), music = id_of(poll["items"][1]), mail = id_of(poll["items"][2]);
  // Mail is in neither list, and the answer names it as indifferent. Comments are keyed by
  // proposal id and do not come back with the ballot; they are looked up as feedback below.
  auto saved = expect_status(ann->put("/api/polls/" + id + "/ballot",
                                      {{"yes", {music}}, {"no", {maps}}, {"comments", {{music, " Love it "}, {maps, "  "}}}}),
                             200);
  EXPECT_EQ(saved, json({{"yes", {music}}, {"indifferent", {mail}}, {"no", {maps}}}));
  EXPECT_EQ(expect_status(ann->get("/api/polls/current"), 200)["ballot"], saved);
  auto comments = expect_status(admin->get("/api/admin/feedback?pollItemId=" + music), 200)["items"];
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments[0]["message"], "Love it");
  EXPECT_EQ(expect_status(admin->get("/api/admin/feedback?pollItemId=" + maps), 200)["items"].size(), 0u)
      << "a blank comment is not sent";

  struct Case {
    json body;
    std::string field;
  };
  // In turn: a proposal twice in one list, one in both lists, one of another poll, and a missing
  // yes list. For a proposal in both lists the error is put on "no".
  const std::vector<Case> refused = {
      {{{"yes", {music, music}}, {"no", json::array()}}, "yes"},
      {{{"yes", {music}}, {"no", {music}}}, "no"},
      {{{"yes", {id_of(other["items"][0])}}, {"no", json::array()}}, "yes"},
      {{{"no", json::array()}}, "yes"},
  };
  for (const auto& c : refused) {
    auto answer = ann->put("/api/polls/" + id + "/ballot", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }

  auto ended = expect_status(admin->post("/api/admin/polls/" + id + "/end", json::object()), 200);
  EXPECT_EQ(ended["status"], "ended");
  // Ann's one accepted ballot is counted, and the four refused ones leave no trace in the number.
  EXPECT_EQ(ended["ballotCount"], 1);
  EXPECT_EQ(ann->put("/api/polls/" + id + "/ballot", {{"yes", json::array()}, {"no", json::array()}}).status, 409);
  EXPECT_EQ(expect_status(ann->get("/api/polls/current"), 200)["poll"], nullptr);
  // Ending frees the slot for a draft.
  expect_status(admin->post("/api/admin/polls/" + id_of(other) + "/start", json::object()), 200);

  auto archive = expect_status(admin->get("/api/admin/polls?status=ended"), 200)["items"];
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0]["id"], id);
  // Of the two other polls one is active by now, which leaves the one with a single proposal as
  // the only draft.
  EXPECT_EQ(expect_status(admin->get("/api/admin/polls?status=draft"), 200)["items"].size(), 1u);
  ASSERT_EQ(admin->del("/api/admin/polls/" + id).status, 204);
  EXPECT_EQ(admin->get("/api/admin/polls/" + id).status, 404);
}

// Uses the real clock. Everything up to the first accepted ballot has to finish within the 1500 ms
// given as the end date, and the sleep of 1700 ms outlasts that date by itself.
TEST(Polls, TheEndDateClosesVoting) {
  TestServer server(with_feedback_admin());
  auto admin = signed_in_browser(server, feedback_admin);
  auto ann = signed_in_browser(server, "ann@example.com");
  // The empty proposal list is not among the errors, so a draft may begin without proposals. A
  // past date and text that is no date are both reported on endDate.
  EXPECT_EQ(error_fields(admin->post("/api/admin/polls", {{"title", "Late"}, {"endDate", in_ms(-1000)}, {"items", json::array()}})),
            std::vector<std::string>{"endDate"});
  EXPECT_EQ(error_fields(admin->post("/api/admin/polls", {{"title", "Odd"}, {"endDate", "soon"}, {"items", json::array()}})),
            std::vector<std::string>{"endDate"});
  auto poll = make_poll(*admin, {"A", "B"}, {{"endDate", in_ms(1500)}});
  const auto id = id_of(poll);
  expect_status(admin->post("/api/admin/polls/" + id + "/start", json::object()), 200);
  const json ballot = {{"yes", {id_of(poll["items"][0])}}, {"no", json::array()}};
  expect_status(ann->put("/api/polls/" + id + "/ballot", ballot), 200);
  EXPECT_EQ(expect_status(ann->get("/api/polls/current"), 200)["poll"]["closed"], false);

  std::this_thread::sleep_for(std::chrono::milliseconds(1700));
  // This is the very ballot that was accepted before the pause, so only the passing of the end
  // date can explain the 409.
  auto late = ann->put("/api/polls/" + id + "/ballot", ballot);
  EXPECT_EQ(late.status, 409);
  EXPECT_EQ(late.json()["detail"], "This poll has closed and votes can no longer be changed.");
  auto current = expect_status(ann->get("/api/polls/current"), 200);
  EXPECT_EQ(current["poll"]["closed"], true) << "still shown, closed, until an administrator ends it";
  // Closed is a flag of its own beside the status: the date stops the voting, but the poll stays
  // active until it is ended.
  EXPECT_EQ(current["poll"]["status"], "active");
  // Comments on a proposal stop together with the votes, and the error is put on the proposal's
  // id.
  EXPECT_EQ(error_fields(ann->post("/api/feedback", {{"pollItemId", id_of(poll["items"][0])}, {"message", "Late"}})),
            std::vector<std::string>{"pollItemId"});
  expect_status(admin->post("/api/admin/polls/" + id + "/end", json::object()), 200);
}

TEST(Polls, DraftRules) {
  TestServer server(with_feedback_admin());
  auto admin = signed_in_browser(server, feedback_admin);
  // Builds n proposals titled P0, P1 and so on, to reach the limit of 50 and go one past it.
  auto titled = [](int n) {
    json items = json::array();
    for (int i = 0; i < n; ++i) items.push_back({{"title", "P" + std::to_string(i)}});
    return items;
  };
  struct Case {
    json body;
    std::vector<std::string> fields;
  };
  // A title of spaces counts as missing. An error inside the list names its place, as in
  // "items/0/title", while too many proposals are an error of the list as a whole.
  const std::vector<Case> refused = {
      {{{"title", "  "}, {"items", titled(2)}}, {"title"}},
      {{{"items", titled(2)}}, {"title"}},
      {{{"title", "T"}, {"items", titled(51)}}, {"items"}},
      {{{"title", "T"}, {"items", {{{"title", " "}}}}}, {"items/0/title"}},
  };
  // The body is cut to 80 characters in the message, since one case holds 51 proposals.
  for (const auto& c : refused) EXPECT_EQ(error_fields(admin->post("/api/admin/polls", c.body)), c.fields) << c.body.dump().substr(0, 80);
  auto fifty = expect_status(admin->post("/api/admin/polls", {{"title", "T"}, {"items", titled(50)}}), 201);
  EXPECT_EQ(fifty["items"].size(), 50u);
  // An edit replaces the whole list and does not merge: fifty proposals become the one that was
  // sent.
  auto edited = expect_status(
      admin->put("/api/admin/polls/" + id_of(fifty), {{"title", "U"}, {"items", {{{"title", "X"}, {"description", "Why"}}}}}),
      200);
  EXPECT_EQ(edited["title"], "U");
  // The id is made by the server, so it is taken from the answer itself; the other members are
  // fixed.
  EXPECT_EQ(edited["items"], json({{{"id", edited["items"][0]["id"]}, {"title", "X"}, {"description", "Why"}}}));
}

TEST(Polls, ResultsFromBallots) {
  TestServer server(with_feedback_admin());
  auto admin = signed_in_browser(server, feedback_admin);
  auto poll = make_poll(*admin, {"Maps", "Music", "Mail"});
  const auto id = id_of(poll);
  const auto maps = id_of(poll["items"][0]), music = id_of(poll["items"][1]), mail = id_of(poll["items"][2]);
  // Results can be read for a draft too, and without ballots they still list every proposal.
  EXPECT_EQ(expect_status(admin->get("/api/admin/polls/" + id + "/results"), 200)["items"].size(), 3u);
  expect_status(admin->post("/api/admin/polls/" + id + "/start", json::object()), 200);
  // Music is first in two yes lists and indifferent once. Maps has a yes, an indifferent and a no.
  // Mail is a no on all three ballots, and on the last it is more opposed than Maps, so Maps
  // stands above it every time.
  const std::vector<json> ballots = {
      {{"yes", {music, maps}}, {"no", {mail}}},
      {{"yes", {music}}, {"no", {mail}}, {"comments", {{music, "Yes"}}}},
      {{"yes", json::array()}, {"no", {mail, maps}}},
  };
  int n = 0;
  for (const auto& ballot : ballots) {
    // Each ballot comes from an account of its own, so that three are counted.
    auto voter = signed_in_browser(server, "voter" + std::to_string(n++) + "@example.com");
    expect_status(voter->put("/api/polls/" + id + "/ballot", ballot), 200);
  }
  auto results = expect_status(admin->get("/api/admin/polls/" + id + "/results"), 200);
  EXPECT_EQ(results["poll"]["ballotCount"], 3);
  const auto& items = results["items"];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]["title"], "Music");
  EXPECT_EQ(items[0]["rank"], 1);
  EXPECT_EQ(items[0]["yes"], 2);
  EXPECT_EQ(items[0]["indifferent"], 1);
  // Only ballots with a yes enter the average: (1 + 1) / 2. The net score below divides by all
  // three ballots instead, (2 - 0) / 3.
  EXPECT_EQ(items[0]["avgYesRank"], 1.0);
  EXPECT_EQ(items[0]["feedbackCount"], 1);
  EXPECT_DOUBLE_EQ(items[0]["netScore"].get<double>(), 2.0 / 3);
  EXPECT_EQ(items[1]["title"], "Maps");
  EXPECT_EQ(items[2]["title"], "Mail");
  // Nobody said yes to Mail, so its average rank is null and not 0.
  EXPECT_EQ(items[2]["avgYesRank"], nullptr);
  EXPECT_LT(items[2]["elo"].get<double>(), 1500);
}

}  // namespace
}  // namespace morvantile::testing
