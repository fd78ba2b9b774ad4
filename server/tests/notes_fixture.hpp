#pragma once
// Small steps for the notes tests: create folders and notes through the API
// and read answers, failing loudly when a step that must work does not.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "browser_sign_in.hpp"
#include "support/api_answers.hpp"

namespace morvantile::testing {

nlohmann::json make_folder(HttpClient& client, const std::string& name,
                           const std::optional<std::string>& parent = std::nullopt);
nlohmann::json make_note(HttpClient& client, const std::string& title,
                         const std::optional<std::string>& folder = std::nullopt);
// PATCH with the note's current version.
HttpResponse save(HttpClient& client, const nlohmann::json& note, nlohmann::json fields);

// Sends one request from each of `writers` clients of the same session at the
// same moment and answers their replies in order.
std::vector<HttpResponse> all_at_once(const TestServer& server, const std::string& token, int writers,
                                      const std::function<HttpResponse(HttpClient&, int)>& send);

// The labels (folder name or note title) of a listing page's items.
std::vector<std::string> labels(const nlohmann::json& page);

}  // namespace morvantile::testing
