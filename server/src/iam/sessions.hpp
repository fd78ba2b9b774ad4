#pragma once
// Sessions: a random token handed to the client once, kept in the store only
// as its hash. A session ends after `session_lifetime` without use.
#include "http/request.hpp"
#include "store/tx.hpp"

#include <optional>
#include <string>

namespace morvantile::iam {

enum class SessionKind { browser, desktop };

// Creates a session for the account and answers its token.
std::string create_session(store::Tx& tx, const std::string& account_id, SessionKind kind,
                           const std::string& device_name = {});

// The account of a live session token, extending the session's life (at most
// once a day, so reads rarely write).
std::optional<std::string> resolve_session(store::Tx& tx, const std::string& token);

void end_session(store::Tx& tx, const std::string& token);

// The session token a request carries: the bearer token when there is an
// Authorization header, else the session cookie.
struct CarriedToken {
  std::string token;
  bool from_cookie = false;
};
std::optional<CarriedToken> carried_token(const http::Request& request);

}  // namespace morvantile::iam
