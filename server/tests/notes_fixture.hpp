#pragma once
// Small steps for the notes tests: create folders and notes through the API
// and read answers, failing loudly when a step that must work does not.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "browser_sign_in.hpp"

namespace morvantile::testing {

// The answer's JSON; throws with the body when the status is not `expected`.
nlohmann::json expect_status(const HttpResponse& response, long expected);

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

// The `field` of each field error, in order.
std::vector<std::string> error_fields(const HttpResponse& response);
// The labels (folder name or note title) of a listing page's items.
std::vector<std::string> labels(const nlohmann::json& page);

// Runs an account export and answers its ZIP's entries (name -> contents).
std::map<std::string, std::string> exported(const TestServer& server, HttpClient& client);

}  // namespace morvantile::testing
