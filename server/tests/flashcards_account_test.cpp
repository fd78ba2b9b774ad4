// Flashcards belong to one account: another account can neither read nor
// change nor rate them; they go out in the account export as JSON lines, and
// they go with the account when it is deleted.
#include "flashcards_fixture.hpp"
#include "store/store.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// The JSON string converts implicitly to the return type, so the entity must carry a string id.
std::string id_of(const json& entity) { return entity["id"]; }

// Parses one JSON document per line, so an entry can be checked record by record. Blank lines are
// skipped, a last line without a newline still counts, and malformed text throws, which fails the
// calling test.
std::vector<json> json_lines(const std::string& text) {
  std::vector<json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

TEST(FlashcardsAccount, AnotherAccountNeitherReadsNorChangesNorRatesCards) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto payload = text_card();
  payload["tags"] = {"Private"};
  auto card = make_card(*ann, payload);
  const std::string c = "/api/cards/" + id_of(card), tag = "/api/tags/" + card["tags"][0]["id"].get<std::string>();
  // A complete body, so the 404 expected below answers for the card's owner and not for a missing
  // member.
  const json rating = {{"mode", "scheduled"}, {"rating", 3}, {"response", {{"kind", "self"}}},
                       {"attemptId", new_attempt_id()}};
  struct Case {
    std::string method, path;
    json body;
    long status;
  };
  // Each refusal is a 404, the same answer a deleted card gives, so Bob cannot learn from the
  // status that the id exists.
  const std::vector<Case> cases = {
      {"GET", c, nullptr, 404},
      {"PUT", c, text_card(), 404},
      {"DELETE", c, nullptr, 404},
      {"POST", c + "/archive", json::object(), 404},
      {"POST", c + "/restore", json::object(), 404},
      {"POST", c + "/reviews", rating, 404},
      {"PATCH", tag, {{"name", "Bob's"}}, 404},
      {"DELETE", tag, nullptr, 404},
  };
  for (const auto& k : cases) {
    // A null body goes out as no content with no content type, while json::object() is not null
    // and is sent as "{}".
    auto answer = bob->request(k.method, k.path, k.body.is_null() ? "" : k.body.dump(),
                               k.body.is_null() ? "" : "application/json");
    EXPECT_EQ(answer.status, k.status) << k.method << " " << k.path << ": " << answer.body;
  }
  EXPECT_EQ(expect_status(bob->get("/api/cards?includeArchived=true"), 200)["items"], json::array());
  EXPECT_EQ(expect_status(bob->get("/api/tags"), 200)["items"], json::array());
  // Filtering by another account's tag is answered with 200 and an empty queue, not with an error.
  EXPECT_EQ(expect_status(bob->get("/api/review/queue?tagId=" + card["tags"][0]["id"].get<std::string>()), 200), json::array());
  EXPECT_EQ(expect_status(bob->get("/api/flashcards/stats"), 200)["cardsTotal"], 0);
  // Bob naming the same tag makes his own.
  auto bobs = payload;
  auto his = make_card(*bob, bobs);
  EXPECT_NE(his["tags"][0]["id"], card["tags"][0]["id"]);
  // The whole card is compared after all of Bob's requests. Its tags are part of it, so a rename
  // or deletion that slipped through would show here as well as a changed front or archive date.
  EXPECT_EQ(expect_status(ann->get(c), 200), card);
  EXPECT_EQ(ann->get("/api/cards").status, 200);
  EXPECT_EQ(bob->get("/api/tags").json()["items"][0]["cardCount"], 1);
}

TEST(FlashcardsAccount, TheExportHoldsCardsTagsAndReviewsAsJsonLines) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto payload = blank_card();
  payload["tags"] = {"Geography"};
  auto card = make_card(*ann, payload);
  // The values follow the order of the blanks in the front, Paris and then Berlin.
  expect_status(rate(*ann, id_of(card), 3, {{"kind", "blanks"}, {"values", {"Paris", "Berlin"}}}, new_attempt_id()), 200);
  auto entries = exported(server, *ann);
  auto cards = json_lines(entries["flashcards/cards.jsonl"]);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]["blanks"], card["blanks"]);
  EXPECT_EQ(cards[0]["schedule"]["algorithm"], "fsrs-6");
  // The one rating above takes the exported repetitions to 1.
  EXPECT_EQ(cards[0]["schedule"]["repetitions"], 1);
  auto tags = json_lines(entries["flashcards/tags.jsonl"]);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]["name"], "Geography");
  auto reviews = json_lines(entries["flashcards/reviews.jsonl"]);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0]["card_id"], card["id"]);
}

TEST(FlashcardsAccount, DeletingTheAccountOrACardRemovesItsReviews) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  // The id is fetched while the account still exists, because the counts after the deletion need
  // it.
  const std::string ann_id = expect_status(ann->get("/api/account"), 200)["account"]["id"];
  auto payload = text_card();
  payload["tags"] = {"Cells"};
  auto kept = make_card(*ann, payload);
  auto dropped = make_card(*ann, payload);
  for (const auto& card : {kept, dropped})
    expect_status(rate(*ann, id_of(card), 3, {{"kind", "self"}}, new_attempt_id()), 200);
  make_card(*bob, payload);
  // Counts rows straight in the server's database, so leftovers that the API would hide are still
  // seen. The query must name its result n and use :id, which is bound to Ann's id; COUNT without
  // grouping yields a row even when nothing matches.
  auto count = [&](const std::string& sql) {
    auto store = store::Store::open(server.database_url(), 1);
    long long n = 0;
    store->read([&](store::Tx& tx) { n = tx.query_one(sql, {{"id", ann_id}})->integer("n"); });
    return n;
  };
  ASSERT_EQ(ann->del("/api/cards/" + id_of(dropped)).status, 204);
  // Each of Ann's two cards was rated once, so dropping one card leaves one review.
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM flashcard_reviews WHERE account_id = :id"), 1);

  auto deleted = ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(),
                              "application/json");
  ASSERT_EQ(deleted.status, 204) << deleted.body;
  for (const char* table : {"flashcards", "flashcard_tags", "flashcard_reviews"})
    EXPECT_EQ(count(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE account_id = :id"), 0) << table;
  // A link is matched to its account through its card. Bob's one card has one tag, so exactly one
  // link must survive Ann's deletion.
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM flashcard_tag_links l JOIN flashcards c ON c.id = l.card_id "
                  "WHERE c.account_id <> :id"),
            1);
  EXPECT_EQ(expect_status(bob->get("/api/flashcards/stats"), 200)["cardsTotal"], 1);
}

}  // namespace
}  // namespace morvantile::testing
