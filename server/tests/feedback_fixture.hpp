#pragma once
// A server with one administrator, and small steps for the feedback tests.
#include "notes_fixture.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace morvantile::testing {

inline const std::string feedback_admin = "admin@example.com";

TestServerOptions with_feedback_admin();

// Creates a draft poll through the API with proposals of these titles.
nlohmann::json make_poll(HttpClient& admin, const std::vector<std::string>& titles,
                         const nlohmann::json& extra = nlohmann::json::object());
std::string id_of(const nlohmann::json& object);

}  // namespace morvantile::testing
