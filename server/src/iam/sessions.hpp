#pragma once
// Sessions: a random token handed to the client once, kept in the store only
// as its hash. A session ends after `session_lifetime` without use.
#include "http/request.hpp"
#include "store/store.hpp"

#include <optional>
#include <string>

namespace morvantile::iam {

enum class SessionKind { browser, desktop };

// Deletes sessions, sign-in links and desktop codes that have expired; runs
// whenever a session is made, so the tables stay small.
void remove_expired_credentials(store::Tx& tx);

// Creates a session for the account and answers its token.
std::string create_session(store::Tx& tx, const std::string& account_id, SessionKind kind,
                           const std::string& device_name = {});

struct SessionLookup {
  std::string account_id;
  bool due_for_renewal = false;  // its last renewal is more than a day old
};
std::optional<SessionLookup> find_session(store::Tx& tx, const std::string& token);
void renew_session(store::Tx& tx, const std::string& token);

// The account of a live session token. Looks it up in a read transaction and
// renews the session's life in a write one at most once a day, so requests
// rarely write.
std::optional<std::string> resolve_session(store::Store& store, const std::string& token);

void end_session(store::Tx& tx, const std::string& token);

// The session token a request carries: the bearer token when there is an
// Authorization header, else the session cookie.
struct CarriedToken {
  std::string token;
  bool from_cookie = false;
};
std::optional<CarriedToken> carried_token(const http::Request& request);

}  // namespace morvantile::iam
