// Study statistics: counts by card state and type, reviews by the account's
// own days (a review just before and one just after a local midnight land on
// different days, and which days depends on the time zone), and tags.
#include "flashcards/study_counts.hpp"
#include "flashcards_fixture.hpp"
#include "store/store.hpp"
#include "store/uuid.hpp"
#include "time/zone_days.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Most checks here compare the statistics answer before and after a change to cards, tags, reviews
// or the time zone. Reviews that need a chosen time are written straight to the database and
// counted in the same step, while the others go through the rating API. Expected days are worked
// out with the same ZoneDays type for the account's zone, so the tests hold on whatever date they
// run. The due-card test moves stored due times back instead of waiting.
std::string id_of(const json& entity) { return entity["id"]; }

// Reviews stamped at chosen instants, written and counted as the API would.
void insert_review(const TestServer& server, const std::string& account, const std::string& card, store::Instant at,
                   bool correct, const std::string& mode = "scheduled") {
  auto store = store::Store::open(server.database_url(), 1);
  // The review row and its count are written in one transaction, so neither can be stored without
  // the other. The rating is fixed at 3 whatever `correct` says, and the card's own schedule is
  // not touched.
  store->transaction([&](store::Tx& tx) {
    tx.exec(
        "INSERT INTO flashcard_reviews (id, account_id, card_id, attempt_id, mode, rating, correct, duration_ms, response, "
        "reviewed_at) VALUES (:id, :account, :card, :attempt, :mode, 3, :correct, NULL, '{}', :at)",
        {{"id", store::new_uuid()}, {"account", account}, {"card", card}, {"attempt", store::new_uuid()}, {"mode", mode},
         {"correct", correct}, {"at", store::format_instant(at)}});
    store::AccountScope scope(tx, account);
    flashcards::count_review(scope, at, mode, correct, 1);
  });
}

// A date that is not in the list gives a null value, so comparing its reviews with a number fails
// the expectation.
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

  const time::ZoneDays days(zone);
  const auto today = days.local_day(store::now());
  // The instant at which the account's current day began. The reviews are placed one minute to
  // either side of such boundaries, so an error of one day in the counting changes the numbers.
  const auto midnight = days.day_start(today);
  const auto iso = [](std::chrono::sys_days day) { return time::format_date(day); };
  const auto back = [&](int n) { return today - std::chrono::days(n); };
  using std::chrono::minutes;
  insert_review(server, account, id_of(card), midnight - minutes(1), true);   // yesterday, there
  insert_review(server, account, id_of(card), midnight + minutes(1), false);  // today, there
  // The window is 30 local days including today, so its oldest day is 29 days back. A minute after
  // that day starts is inside; a minute before is outside and shows only in reviewsTotal.
  insert_review(server, account, id_of(card), days.day_start(back(29)) + minutes(1), true, "grind");
  insert_review(server, account, id_of(card), days.day_start(back(29)) - minutes(1), true);  // 31st day back

  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  // The list has one entry for each day, oldest first: index 0 is 29 days back and index 29 is
  // today. The size is asserted first because the fixed indexes below depend on it.
  ASSERT_EQ(stats["perDay"].size(), 30u);
  EXPECT_EQ(stats["perDay"][29]["date"], iso(today));
  EXPECT_EQ(stats["perDay"][0]["date"], iso(back(29)));
  EXPECT_EQ(per_day_of(stats, iso(today)), json({{"date", iso(today)}, {"reviews", 1}, {"correct", 0}}));
  EXPECT_EQ(per_day_of(stats, iso(back(1)))["reviews"], 1);
  EXPECT_EQ(stats["perDay"][0]["reviews"], 1);
  EXPECT_EQ(stats["reviewsToday"], 1);
  // The seven-day count holds today's and yesterday's reviews. The 30-day count adds the grind
  // one, giving 3, of which yesterday's and the grind one were correct, hence an accuracy of 2/3.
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
  const time::ZoneDays utc("UTC");
  const auto their_day = utc.local_day(midnight);
  EXPECT_EQ(utc.local_day(midnight - minutes(1)), their_day);
  auto west = expect_status(ann->get("/api/flashcards/stats"), 200);
  // The day is looked up by date and not by index, since depending on the hour of the run it is
  // either today or yesterday in UTC. The count of 2 also shows that reviews already stored are
  // regrouped when the time zone changes.
  EXPECT_EQ(per_day_of(west, iso(their_day))["reviews"], 2);
}

TEST(FlashcardsStats, CardsAreCountedByStateTypeAndTag) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto empty = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(empty["cardsTotal"], 0);
  // With no reviews there is nothing to divide by, so accuracy is null and not 0, while perDay
  // still lists its 30 days.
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
  // A tag without cards must still be listed, with a count of 0.
  expect_status(ann->post("/api/tags", {{"name", "Unused"}}), 201);

  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  // The total and the counts by type include the archived text card, but newCards leaves it out: 3
  // cards, 2 of them new.
  EXPECT_EQ(stats["cardsTotal"], 3);
  EXPECT_EQ(stats["cardsArchived"], 1);
  EXPECT_EQ(stats["newCards"], 2);
  EXPECT_EQ(stats["cardsByType"], json({{"true_false", 1}, {"multiple_choice", 0}, {"fill_blank", 0}, {"free_text", 1},
                                        {"numeric", 1}}));
  // Tags come sorted by name: Chemistry, Physics, Unused. The indexes used from here on rely on
  // that order.
  ASSERT_EQ(stats["tags"].size(), 3u);
  EXPECT_EQ(stats["tags"][0]["name"], "Chemistry");
  EXPECT_EQ(stats["tags"][0]["cards"], 1) << "archived cards are not studied";
  EXPECT_EQ(stats["tags"][1]["name"], "Physics");
  EXPECT_EQ(stats["tags"][1]["cards"], 2);
  EXPECT_EQ(stats["tags"][2]["cards"], 0);

  // The counts follow every later change: archiving twice, restoring, retagging,
  // rating (a rated card is no longer new, and not due yet) and deleting a card
  // with its reviews.
  const std::string path = "/api/cards/" + id_of(archived);
  // Archiving and restoring are each sent when the card is already in that state. They answer 204
  // again and must not change a count a second time, which would show in cardsArchived and the tag
  // counts below.
  ASSERT_EQ(ann->post(path + "/archive", json::object()).status, 204);
  ASSERT_EQ(ann->post(path + "/restore", json::object()).status, 204);
  ASSERT_EQ(ann->post(path + "/restore", json::object()).status, 204);
  auto retagged = text_card();
  retagged["tags"] = {"Physics"};
  expect_status(ann->put(path, retagged), 200);
  expect_status(rate(*ann, id_of(archived), 3, {{"kind", "self"}}, new_attempt_id()), 200);
  expect_status(rate(*ann, id_of(archived), 3, {{"kind", "self"}}, new_attempt_id(), "grind"), 200);
  auto after = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(after["cardsArchived"], 0);
  // All three cards are active now, and the rated one is no longer new, which leaves 2. Physics
  // has its first two cards plus the retagged one, 3 in all.
  EXPECT_EQ(after["newCards"], 2);
  EXPECT_EQ(after["reviewsTotal"], 2);
  EXPECT_EQ(after["reviewsToday"], 2);
  EXPECT_EQ(after["grindReviews30d"], 1);
  EXPECT_EQ(after["tags"][1]["name"], "Physics");
  EXPECT_EQ(after["tags"][1]["cards"], 3);
  EXPECT_EQ(after["tags"][0]["cards"], 1) << "Chemistry keeps only the number card";
  // Deleting the card takes its two reviews along, so the total and today's entry return to 0 and
  // Physics falls back to 2 cards.
  ASSERT_EQ(ann->del(path).status, 204);
  auto gone = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(gone["cardsTotal"], 2);
  EXPECT_EQ(gone["cardsByType"]["free_text"], 0);
  EXPECT_EQ(gone["reviewsTotal"], 0);
  EXPECT_EQ(gone["perDay"][29]["reviews"], 0);
  EXPECT_EQ(gone["tags"][1]["cards"], 2);
}

TEST(FlashcardsStats, ATagsDueCardsFollowTheSchedule) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto payload = true_false_card();
  payload["tags"] = {"Stars"};
  auto card = make_card(*ann, payload);
  expect_status(rate(*ann, id_of(card), 1, {{"kind", "bool"}, {"value", false}}, new_attempt_id()), 200);
  // Move the due time into the past, as time passing would.
  auto store = store::Store::open(server.database_url(), 1);
  store->transaction([&](store::Tx& tx) {
    // The due time is stored on the card and again on each of its tag links, so both copies have
    // to be moved. Changing only one would leave the overall and the per-tag due counts with
    // different data.
    tx.exec("UPDATE flashcards SET due_at = '2020-01-01T00:00:00.000Z' WHERE id = :id", {{"id", id_of(card)}});
    tx.exec("UPDATE flashcard_tag_links SET due_at = '2020-01-01T00:00:00.000Z' WHERE card_id = :id", {{"id", id_of(card)}});
  });
  auto stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(stats["dueNow"], 1);
  EXPECT_EQ(stats["tags"][0]["due"], 1);
  // Rating the overdue card Good sets a due time in the future, so it must drop out of both due
  // counts at once.
  expect_status(rate(*ann, id_of(card), 3, {{"kind", "bool"}, {"value", true}}, new_attempt_id()), 200);
  stats = expect_status(ann->get("/api/flashcards/stats"), 200);
  EXPECT_EQ(stats["dueNow"], 0);
  EXPECT_EQ(stats["tags"][0]["due"], 0) << "the link follows the card's new due time";
  ASSERT_EQ(ann->post("/api/cards/" + id_of(card) + "/archive", json::object()).status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/flashcards/stats"), 200)["tags"][0]["cards"], 0);
}

}  // namespace
}  // namespace morvantile::testing
