// Study statistics: counts by card state and type, reviews by the account's
// own days (a review just before and one just after a local midnight land on
// different days, and which days depends on the time zone), and tags.
#include "calendar/local_days.hpp"
#include "flashcards_fixture.hpp"
#include "store/store.hpp"
#include "store/uuid.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& entity) { return entity["id"]; }

// Reviews stamped at chosen instants, written as the API would write them.
void insert_review(const TestServer& server, const std::string& account, const std::string& card, store::Instant at,
                   bool correct, const std::string& mode = "scheduled") {
  auto store = store::Store::open(server.database_url(), 1);
  store->transaction([&](store::Tx& tx) {
    tx.exec(
        "INSERT INTO flashcard_reviews (id, account_id, card_id, attempt_id, mode, rating, correct, duration_ms, response, "
        "reviewed_at) VALUES (:id, :account, :card, :attempt, :mode, 3, :correct, NULL, '{}', :at)",
        {{"id", store::new_uuid()}, {"account", account}, {"card", card}, {"attempt", store::new_uuid()}, {"mode", mode},
         {"correct", correct}, {"at", store::format_instant(at)}});
  });
}

json per_day_of(const json& stats, const std::string& date) {
  for (const auto& day : stats["perDay"])
    if (day["date"] == date) return day;
  return json();
}

TEST(FlashcardsStats, ReviewsCountOnTheAccountsDaysAcrossAMidnight) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string account = expect_status(ann->get("/api/account"), 200)["account"]["id"];
  auto card = make_card(*ann, true_false_card());
  const std::string zone = "Pacific/Kiritimati";  // UTC+14: its midnight is far from UTC's
  expect_status(ann->patch("/api/account", {{"timezone", zone}}), 200);

  const calendar::LocalDays days(zone);
  const auto today = days.day_of(store::now());
  const auto midnight = days.start_of(today);
  using std::chrono::minutes;
  insert_review(server, account, id_of(card), midnight - minutes(1), true);   // yesterday, there
  insert_review(server, account, id_of(card), midnight + minutes(1), false);  // today, there
  insert_review(server, account, id_of(card), days.start_of(today.plus_days(-29)) + minutes(1), true, "grind");
  insert_review(server, account, id_of(card), days.start_of(today.plus_days(-29)) - minutes(1), true);  // 31st day back

  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  ASSERT_EQ(stats["perDay"].size(), 30u);
  EXPECT_EQ(stats["perDay"][29]["date"], today.iso());
  EXPECT_EQ(stats["perDay"][0]["date"], today.plus_days(-29).iso());
  EXPECT_EQ(per_day_of(stats, today.iso()), json({{"date", today.iso()}, {"reviews", 1}, {"correct", 0}}));
  EXPECT_EQ(per_day_of(stats, today.plus_days(-1).iso())["reviews"], 1);
  EXPECT_EQ(stats["perDay"][0]["reviews"], 1);
  EXPECT_EQ(stats["reviewsToday"], 1);
  EXPECT_EQ(stats["reviews7d"], 2);
  EXPECT_EQ(stats["reviews30d"], 3);
  EXPECT_EQ(stats["correct30d"], 2);
  EXPECT_EQ(stats["attempts30d"], 3);
  EXPECT_NEAR(stats["accuracy30d"].get<double>(), 2.0 / 3.0, 1e-12);
  EXPECT_EQ(stats["grindReviews30d"], 1);
  EXPECT_EQ(stats["reviewsTotal"], 4);

  // In UTC, Kiritimati's midnight is ten in the morning: both reviews near it
  // fall on one day.
  expect_status(ann->patch("/api/account", {{"timezone", "UTC"}}), 200);
  const calendar::LocalDays utc("UTC");
  const auto their_day = utc.day_of(midnight);
  EXPECT_EQ(utc.day_of(midnight - minutes(1)), their_day);
  auto west = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(per_day_of(west, their_day.iso())["reviews"], 2);
}

TEST(FlashcardsStats, CardsAreCountedByStateTypeAndTag) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto empty = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(empty["cardsTotal"], 0);
  EXPECT_EQ(empty["accuracy30d"], nullptr);
  EXPECT_EQ(empty["perDay"].size(), 30u);
  EXPECT_EQ(empty["tags"], json::array());

  auto tagged = [](json payload, json tags) {
    payload["tags"] = std::move(tags);
    return payload;
  };
  make_card(*ann, tagged(true_false_card(), {"Physics"}));
  make_card(*ann, tagged(number_card(), {"Physics", "Chemistry"}));
  auto archived = make_card(*ann, tagged(text_card(), {"Chemistry"}));
  ASSERT_EQ(ann->post("/api/cards/" + id_of(archived) + "/archive", json::object()).status, 204);
  expect_status(ann->post("/api/tags", {{"name", "Unused"}}), 201);

  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(stats["cardsTotal"], 3);
  EXPECT_EQ(stats["cardsArchived"], 1);
  EXPECT_EQ(stats["newCards"], 2);
  EXPECT_EQ(stats["cardsByType"], json({{"true_false", 1}, {"multiple_choice", 0}, {"fill_blank", 0}, {"free_text", 1},
                                        {"numeric", 1}}));
  ASSERT_EQ(stats["tags"].size(), 3u);
  EXPECT_EQ(stats["tags"][0]["name"], "Chemistry");
  EXPECT_EQ(stats["tags"][0]["cards"], 1) << "archived cards are not studied";
  EXPECT_EQ(stats["tags"][1]["name"], "Physics");
  EXPECT_EQ(stats["tags"][1]["cards"], 2);
  EXPECT_EQ(stats["tags"][2]["cards"], 0);
}

}  // namespace
}  // namespace morvantile::testing
