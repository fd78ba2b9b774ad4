#pragma once
// Small steps for the metrics and goals tests: built-in units by code and
// metrics made through the API.
#include <nlohmann/json.hpp>
#include <string>

#include "notes_fixture.hpp"

namespace morvantile::testing {

// The id of the built-in unit with this code.
std::string unit_id(HttpClient& client, const std::string& code);

nlohmann::json make_metric(HttpClient& client, const std::string& name, const std::string& unit_code,
                           nlohmann::json extra = nlohmann::json::object());

}  // namespace morvantile::testing
