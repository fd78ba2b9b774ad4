#pragma once
// Signs a test client in the way a browser does: it asks for a link, reads it
// from the outbox and opens it. Clients send the server's own Origin, as a
// browser does on same-origin requests.
#include "support/http_client.hpp"
#include "support/test_server.hpp"

#include <memory>
#include <string>

namespace morvantile::testing {

std::unique_ptr<HttpClient> browser_client(const TestServer& server);

// The token of the newest sign-in mail (throws when there is none).
std::string latest_link_token(const TestServer& server);

// A signed-in browser client for the address (the account is made on first use).
std::unique_ptr<HttpClient> signed_in_browser(const TestServer& server, const std::string& email);

// The token of a session, for `Authorization: Bearer` (as the desktop program has it).
std::string session_token_of(const HttpClient& client);

}  // namespace morvantile::testing
