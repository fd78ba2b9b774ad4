#pragma once
// Small steps for the flashcards tests: one card of each type, ratings, and
// reading a card's schedule straight from the database.
#include "browser_sign_in.hpp"
#include "support/api_answers.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace morvantile::testing {

// Valid create payloads, one per card type.
nlohmann::json true_false_card();
nlohmann::json choice_card();
nlohmann::json blank_card();
nlohmann::json text_card();
nlohmann::json number_card();

nlohmann::json make_card(HttpClient& client, const nlohmann::json& payload);
HttpResponse rate(HttpClient& client, const std::string& card_id, int rating, const nlohmann::json& response,
                  const std::string& attempt_id, const std::string& mode = "scheduled");
std::string new_attempt_id();

struct StoredSchedule {
  std::optional<std::string> due_at, last_reviewed_at;
  std::optional<double> stability, interval_days;
  long long repetitions = 0, times_seen = 0;
};
StoredSchedule stored_schedule(const TestServer& server, const std::string& card_id);

}  // namespace morvantile::testing
