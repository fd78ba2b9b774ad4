/*
 * Supplies the flashcard tests with one valid payload per card type and with the steps they share.
 * A test takes a payload, changes what it needs, creates the card through the API and may then
 * rate it. Those steps go through the test's own HTTP client, so they act as its account, while
 * the stored schedule is read directly from the server's database.
 */
#include "flashcards_fixture.hpp"

#include "store/store.hpp"
#include "store/uuid.hpp"

namespace morvantile::testing {

using nlohmann::json;

json true_false_card() { return {{"type", "true_false"}, {"front", "The sun is a star."}, {"boolAnswer", true}}; }

// Two of the three choices are correct, so the card has more than one right answer.
json choice_card() {
  return {{"type", "multiple_choice"},
          {"front", "Which are prime?"},
          {"choices", {{{"text", "2"}, {"isCorrect", true}}, {{"text", "4"}, {"isCorrect", false}},
                       {{"text", "5"}, {"isCorrect", true}}}}};
}

// The two runs of underscores, of two and three characters, match the two answers in order.
json blank_card() {
  return {{"type", "fill_blank"},
          {"front", "__ is the capital of France and ___ of Germany."},
          {"blanks", {{{"answer", "Paris"}, {"alternatives", json::array()}}, {{"answer", "Berlin"}, {"alternatives", {"berlin city"}}}}},
          {"fuzzyMatch", true},
          {"fuzzyDistance", 1}};
}

json text_card() {
  return {{"type", "free_text"}, {"front", "Powerhouse of the cell?"}, {"freeTextAnswers", {"mitochondria"}}};
}

json number_card() {
  return {{"type", "numeric"}, {"front", "Boiling point of water at sea level (°C)?"}, {"numericAnswer", 100},
          {"numericTolerance", 0.5}};
}

json make_card(HttpClient& client, const json& payload) { return expect_status(client.post("/api/cards", payload), 201); }

// The response is returned unchecked, so tests can also examine refusals.
HttpResponse rate(HttpClient& client, const std::string& card_id, int rating, const json& response,
                  const std::string& attempt_id, const std::string& mode) {
  return client.post("/api/cards/" + card_id + "/reviews", {{"mode", mode},
                                                            {"rating", rating},
                                                            {"response", response},
                                                            {"durationMs", 1200},
                                                            {"attemptId", attempt_id}});
}

std::string new_attempt_id() { return store::new_uuid(); }

StoredSchedule stored_schedule(const TestServer& server, const std::string& card_id) {
  auto store = store::Store::open(server.database_url(), 1);
  StoredSchedule schedule;
  // The card must exist, as the row is used without a check. Columns that may be null are read as
  // optionals, and the values are listed in the order of the fields of StoredSchedule.
  store->read([&](store::Tx& tx) {
    auto row = tx.query_one(
        "SELECT due_at, last_reviewed_at, stability, interval_days, repetitions, times_seen FROM flashcards WHERE id = :id",
        {{"id", card_id}});
    schedule = {row->optional_text("due_at"), row->optional_text("last_reviewed_at"), row->optional_real("stability"),
                row->optional_real("interval_days"), row->integer("repetitions"), row->integer("times_seen")};
  });
  return schedule;
}

}  // namespace morvantile::testing
