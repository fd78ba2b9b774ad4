// Ratings through the API: the API's own verdict, one stored review per
// attempt id, due times moved by the memory model in scheduled mode and left
// alone in grind mode, the account's desired retention, the queue's order and
// filters, and refused ratings.
#include "flashcards_fixture.hpp"
#include "flashcards/fsrs.hpp"
#include "store/timestamp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// These tests drive flashcard ratings over HTTP against a TestServer started fresh in each test,
// with a signed-in browser as the client. A test creates cards, posts ratings, then checks the
// answer, the review queue, the study statistics or the schedule row read from the database. The
// attempt id ties the steps together: one id stands for one submission, so ratings meant to count
// separately take a new id. The remaining tests cover study goals fed by ratings and the field
// names returned for refused bodies.
std::string id_of(const json& entity) { return entity["id"]; }

// Instants are counted in milliseconds, so dividing by 86400000 gives fractional days, negative
// when `to` is the earlier one. Both texts must parse, because the results are dereferenced
// without a check.
double days_between(const std::string& from, const std::string& to) {
  return static_cast<double>((*store::parse_instant(to) - *store::parse_instant(from)).count()) / 86400000.0;
}

// The ids keep the order in which the queue returned them, so callers can assert on order as well
// as membership. The query is appended as it stands and must bring its own question mark.
std::vector<std::string> queue_ids(HttpClient& client, const std::string& query = "") {
  std::vector<std::string> ids;
  const auto queue = expect_status(client.get("/api/review/queue" + query), 200);
  for (const auto& card : queue) ids.push_back(card["id"]);
  return ids;
}

TEST(FlashcardsReviews, TheApiGradesByTheSharedVerdictRules) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // The rules themselves are tested from their table; here a few answers go over HTTP.
  auto number = make_card(*ann, number_card());
  auto blanks = make_card(*ann, blank_card());
  auto choices = make_card(*ann, choice_card());
  // Choice ids are read back from the created card, in the order of its choices, because the
  // answers below must name choices by id.
  const std::string two = choices["choices"][0]["id"], four = choices["choices"][1]["id"], five = choices["choices"][2]["id"];
  struct Case {
    json card;
    json response;
    int rating;
    bool correct;
  };
  // The verdict comes from the answer and not from the rating: the right pair of choices rated 1
  // is still correct, and a wrong number rated 3 is still incorrect. Choices may be sent in either
  // order, but an extra one makes the answer wrong. Blanks are matched by position, so swapping
  // Paris and Berlin fails, while a difference in case or one doubled letter passes.
  const std::vector<Case> cases = {
      {number, {{"kind", "number"}, {"value", 100.5}}, 3, true},
      {number, {{"kind", "number"}, {"value", 99.4}}, 3, false},
      {blanks, {{"kind", "blanks"}, {"values", {"paris", "Berlin City"}}}, 3, true},
      {blanks, {{"kind", "blanks"}, {"values", {"Pariis", "Berlin"}}}, 3, true},
      {blanks, {{"kind", "blanks"}, {"values", {"Berlin", "Paris"}}}, 3, false},
      {choices, {{"kind", "choices"}, {"choiceIds", {five, two}}}, 1, true},
      {choices, {{"kind", "choices"}, {"choiceIds", {two, four, five}}}, 3, false},
      {choices, {{"kind", "self"}}, 2, true},   // self-graded: known unless rated Again
      {choices, {{"kind", "self"}}, 1, false},
  };
  for (const auto& c : cases) {
    // Each answer gets its own attempt id; with a shared one, a later case on the same card would
    // get back the first case's stored answer.
    auto answer = expect_status(rate(*ann, id_of(c.card), c.rating, c.response, new_attempt_id()), 200);
    EXPECT_EQ(answer["correct"], c.correct) << c.response.dump();
    EXPECT_EQ(answer["review"]["correct"], c.correct);
    EXPECT_EQ(answer["review"]["durationMs"], 1200);
  }
}

TEST(FlashcardsReviews, ARepeatedAttemptStoresOneReviewAndAnswersTheSame) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto card = make_card(*ann, text_card());
  auto other = make_card(*ann, text_card());
  const auto attempt = new_attempt_id();
  const json response = {{"kind", "text"}, {"value", "Mitochondria"}};
  auto first = expect_status(rate(*ann, id_of(card), 3, response, attempt), 200);
  // The schedule is captured between the two submissions, so an equal due time afterwards shows
  // that the repeat, although rated 1 instead of 3, did not reschedule the card.
  const auto schedule = stored_schedule(server, id_of(card));
  // The repeat may even differ: the first submission stands.
  auto again = expect_status(rate(*ann, id_of(card), 1, {{"kind", "text"}, {"value", "no"}}, attempt), 200);
  // The whole answer is compared, including the stored review, so a repeat has to return the first
  // result and not a newly graded one.
  EXPECT_EQ(again, first);
  const auto after = stored_schedule(server, id_of(card));
  EXPECT_EQ(after.due_at, schedule.due_at);
  EXPECT_EQ(after.times_seen, 1);
  EXPECT_EQ(expect_status(ann->get("/api/flashcards/stats"), 200)["reviewsTotal"], 1);

  // An attempt id belongs to the card it was first used on. Sending it for another card is a
  // conflict, and that card's times_seen stays at 0.
  auto elsewhere = rate(*ann, id_of(other), 3, response, attempt);
  EXPECT_EQ(elsewhere.status, 409);
  EXPECT_EQ(elsewhere.json()["code"], "conflict");
  EXPECT_EQ(stored_schedule(server, id_of(other)).times_seen, 0);
}

TEST(FlashcardsReviews, ScheduledRatingsMoveDueTimesByTheModelAndGrindNever) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // Creation times a few milliseconds apart, so "oldest first" has one answer.
  auto made_later = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return make_card(*ann, true_false_card());
  };
  auto good = made_later();
  auto again = made_later();
  auto grind = made_later();
  EXPECT_EQ(queue_ids(*ann), (std::vector<std::string>{id_of(good), id_of(again), id_of(grind)})) << "new cards, oldest first";

  const json yes = {{"kind", "bool"}, {"value", true}};
  expect_status(rate(*ann, id_of(good), 3, yes, new_attempt_id()), 200);
  expect_status(rate(*ann, id_of(again), 1, {{"kind", "bool"}, {"value", false}}, new_attempt_id()), 200);
  expect_status(rate(*ann, id_of(grind), 4, yes, new_attempt_id(), "grind"), 200);

  // A first rating takes its stability straight from the parameters, at index rating minus 1: Good
  // (3) reads w[2] and Again (1) reads w[0]. At the default retention of 0.9 the interval in days
  // equals the stability, so the same numbers are expected between last_reviewed_at and due_at.
  // The tolerance of 1e-6 days is about 86 ms, which leaves room for times stored in whole
  // milliseconds.
  const auto& w = flashcards::fsrs::default_parameters;
  auto moved = stored_schedule(server, id_of(good));
  ASSERT_TRUE(moved.due_at && moved.last_reviewed_at);
  EXPECT_NEAR(*moved.stability, w[2], 1e-9);
  EXPECT_NEAR(days_between(*moved.last_reviewed_at, *moved.due_at), w[2], 1e-6) << "S0(Good) days at retention 0.9";
  EXPECT_EQ(moved.repetitions, 1);
  auto soon = stored_schedule(server, id_of(again));
  EXPECT_NEAR(days_between(*soon.last_reviewed_at, *soon.due_at), w[0], 1e-6);
  // Grinding raises times_seen but leaves due_at and stability empty, so the card still counts as
  // new in the checks below.
  auto untouched = stored_schedule(server, id_of(grind));
  EXPECT_FALSE(untouched.due_at);
  EXPECT_FALSE(untouched.stability);
  EXPECT_EQ(untouched.times_seen, 1);

  EXPECT_EQ(queue_ids(*ann), std::vector<std::string>{id_of(grind)}) << "rated cards are not due yet";
  // New cards are counted apart from due ones, which is why the card still in the queue gives
  // newCards 1 and dueNow 0. reviewsToday takes both modes: two scheduled ratings and one grind
  // make 3.
  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(stats["newCards"], 1);
  EXPECT_EQ(stats["dueNow"], 0);
  EXPECT_EQ(stats["grindReviews30d"], 1);
  EXPECT_EQ(stats["reviewsToday"], 3);
}

TEST(FlashcardsReviews, TheAccountsDesiredRetentionSetsTheInterval) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto& w = flashcards::fsrs::default_parameters;
  struct Case {
    json retention;
    double retention_used;
  };
  // Retentions of 0.8 and 0.95 are used as given, while 0.5 and the text "high" are accepted by
  // the PATCH but scheduled at 0.9. With a first stability of 2.3065 days, 0.8 gives about 7.65
  // days and 0.95 about 0.93.
  const std::vector<Case> cases = {{0.8, 0.8}, {0.95, 0.95}, {0.5, 0.9}, {"high", 0.9}};
  for (const auto& c : cases) {
    expect_status(ann->patch("/api/account", {{"settings", {{"flashcards", {{"desiredRetention", c.retention}}}}}}), 200);
    // A new card is needed for each case, since only a first rating gives the stability w[2] that
    // the expected interval is worked out from.
    auto card = make_card(*ann, true_false_card());
    expect_status(rate(*ann, id_of(card), 3, {{"kind", "bool"}, {"value", true}}, new_attempt_id()), 200);
    auto schedule = stored_schedule(server, id_of(card));
    EXPECT_NEAR(days_between(*schedule.last_reviewed_at, *schedule.due_at),
                flashcards::fsrs::interval_days(w, c.retention_used, w[2]), 1e-6)
        << c.retention.dump();
  }
}

TEST(FlashcardsReviews, TheQueueSkipsArchivedCardsFollowsATagAndKeepsItsLimits) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto tagged = text_card();
  tagged["tags"] = {"Biology"};
  auto biology = make_card(*ann, tagged);
  auto plain = make_card(*ann, text_card());
  // The archived card carries the same tag as the biology card, so the tag query below also shows
  // that filtering by tag does not bring archived cards back.
  auto archived = make_card(*ann, tagged);
  ASSERT_EQ(ann->post("/api/cards/" + id_of(archived) + "/archive", json::object()).status, 204);
  auto active = queue_ids(*ann);
  // Both lists are sorted because these cards are made without a pause and may share a creation
  // time; only membership is checked here.
  std::sort(active.begin(), active.end());
  auto expected = std::vector<std::string>{id_of(biology), id_of(plain)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(active, expected);
  const std::string tag = biology["tags"][0]["id"];
  EXPECT_EQ(queue_ids(*ann, "?tagId=" + tag), std::vector<std::string>{id_of(biology)});
  auto full = expect_status(ann->get("/api/review/queue"), 200);
  EXPECT_EQ(full[0]["freeTextAnswers"], json({"mitochondria"})) << "the queue holds whole cards";
  // Twenty more cards on top of the two active ones make 22, enough to tell the default limit of
  // 20 from a limit of 200 that returns them all.
  for (int i = 0; i < 20; ++i) make_card(*ann, true_false_card());
  EXPECT_EQ(queue_ids(*ann).size(), 20u);
  EXPECT_EQ(queue_ids(*ann, "?limit=1").size(), 1u);
  EXPECT_EQ(queue_ids(*ann, "?limit=200").size(), 22u);
  // The limit must be a whole number from 1 to 200. Values just outside that range are refused
  // with 400 instead of being clamped, as is a tag id that is not a UUID.
  for (const char* refused : {"?limit=0", "?limit=201", "?limit=ten", "?tagId=nope"})
    EXPECT_EQ(ann->get(std::string("/api/review/queue") + refused).status, 400) << refused;
}

TEST(FlashcardsReviews, AStudyGoalCountsTheDaysRatingsOfAllCardsOrOfATag) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto tagged = true_false_card();
  tagged["tags"] = {"Stars"};
  auto star = make_card(*ann, tagged);
  auto other = make_card(*ann, true_false_card());
  const std::string tag = star["tags"][0]["id"];
  const json yes = {{"kind", "bool"}, {"value", true}};
  // Both ratings are grind ones, so the goal values below show that a review goal counts ratings
  // that leave the schedule alone.
  for (const auto& card : {star, other}) expect_status(rate(*ann, id_of(card), 3, yes, new_attempt_id(), "grind"), 200);
  // The last of the 30 perDay entries is today in the account's own days. Taking the date from the
  // server keeps startsOn in step with the day the ratings were counted on.
  const std::string today = expect_status(ann->get("/api/flashcards/stats"), 200)["perDay"][29]["date"];
  auto goal_of = [&](json subject) {
    // The goal asks for at least 2 reviews a day. Without a subject both ratings count and it is
    // met; limited to the tag, only the star card's rating counts and the value is 1.
    json body = {{"name", "Study"}, {"source", "review"}, {"measure", "count"}, {"targetMin", 2},
                 {"period", "day"}, {"periodEvery", 1}, {"startsOn", today}};
    for (const auto& [member, value] : subject.items()) body[member] = value;
    return expect_status(ann->post("/api/goals", body), 201);
  };
  auto all = goal_of(json::object());
  EXPECT_EQ(all["status"]["value"], 2.0);
  EXPECT_EQ(all["status"]["met"], true);
  auto of_tag = goal_of({{"tagId", tag}});
  EXPECT_EQ(of_tag["status"]["value"], 1.0);
  EXPECT_EQ(of_tag["tag"]["name"], "Stars");
  // This tag id is well formed but belongs to no tag, and the refusal is a 400 naming tagId, not a
  // 404.
  auto unknown = ann->post("/api/goals", {{"name", "Study"}, {"source", "review"}, {"measure", "count"}, {"targetMin", 2},
                                          {"period", "day"}, {"periodEvery", 1}, {"startsOn", today},
                                          {"tagId", "00000000-0000-4000-8000-000000000000"}});
  EXPECT_EQ(unknown.status, 400);
  EXPECT_EQ(error_fields(unknown), std::vector<std::string>{"tagId"});
}

TEST(FlashcardsReviews, BadRatingsNameTheirFields) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto card = make_card(*ann, text_card());
  const json valid = {{"mode", "scheduled"}, {"rating", 3}, {"response", {{"kind", "text"}, {"value", "x"}}},
                      {"durationMs", 0}, {"attemptId", new_attempt_id()}};
  // Builds a body from the valid one: a null member in the change removes that field, and other
  // members replace theirs. A new attempt id goes in unless the change sets one, because all cases
  // rate the same card and a reused id would be answered from the stored review.
  auto with = [&](const json& change) {
    auto body = valid;
    for (const auto& [member, value] : change.items()) {
      if (value.is_null()) body.erase(member);
      else body[member] = value;
    }
    body["attemptId"] = change.contains("attemptId") ? change["attemptId"] : json(new_attempt_id());
    return body;
  };
  struct Case {
    json change;
    std::vector<std::string> fields;  // empty: accepted
  };
  // Bounds are tested on both sides: ratings 0 and 5 are refused while 1 and 4 pass, and a text of
  // 1001 characters is refused while 1000 passes. The duration may be left out but not be
  // negative; the rating may not be left out. Errors inside the response are named by path, such
  // as response/value.
  const std::vector<Case> cases = {
      {{{"rating", 0}}, {"rating"}},
      {{{"rating", 5}}, {"rating"}},
      {{{"rating", 4}}, {}},
      {{{"rating", 1}}, {}},
      {{{"rating", nullptr}}, {"rating"}},
      {{{"durationMs", -1}}, {"durationMs"}},
      {{{"durationMs", nullptr}}, {}},
      {{{"mode", "cram"}}, {"mode"}},
      {{{"attemptId", "attempt-1"}}, {"attemptId"}},
      {{{"response", {{"kind", "essay"}}}}, {"response/kind"}},
      {{{"response", {{"kind", "text"}, {"value", std::string(1001, 'a')}}}}, {"response/value"}},
      {{{"response", {{"kind", "text"}, {"value", std::string(1000, 'a')}}}}, {}},
      {{{"response", {{"kind", "blanks"}, {"values", {std::string(1001, 'a')}}}}}, {"response/values"}},
      {{{"response", {{"kind", "number"}, {"value", "12"}}}}, {"response/value"}},
      {{{"response", {{"kind", "bool"}}}}, {"response/value"}},
      {{{"response", {{"kind", "self"}}}}, {}},
  };
  for (const auto& c : cases) {
    auto answer = ann->post("/api/cards/" + id_of(card) + "/reviews", with(c.change));
    if (c.fields.empty()) {
      EXPECT_EQ(answer.status, 200) << c.change.dump().substr(0, 120) << answer.body;
    } else {
      EXPECT_EQ(answer.status, 400) << c.change.dump().substr(0, 120);
      EXPECT_EQ(error_fields(answer), c.fields) << c.change.dump().substr(0, 120) << answer.body;
    }
  }
  // The body is valid here, so the 404 can only come from the card id, which is well formed but
  // matches no card.
  EXPECT_EQ(ann->post("/api/cards/00000000-0000-4000-8000-000000000000/reviews", with({})).status, 404);
}

}  // namespace
}  // namespace morvantile::testing
