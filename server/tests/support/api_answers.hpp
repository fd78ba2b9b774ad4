#pragma once
// Reading API answers in tests: the JSON of an expected status, the fields of
// an error answer, and a whole account export.
#include "support/http_client.hpp"
#include "support/test_server.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace morvantile::testing {

// The answer's JSON; throws with the body when the status is not `expected`.
nlohmann::json expect_status(const HttpResponse& response, long expected);

// The `field` of each field error, in order.
std::vector<std::string> error_fields(const HttpResponse& response);

// Runs an account export and answers its ZIP's entries (name -> contents).
std::map<std::string, std::string> exported(const TestServer& server, HttpClient& client);

}  // namespace morvantile::testing
