#include "iam/session_authenticator.hpp"

#include "iam/request_origin.hpp"
#include "iam/sessions.hpp"

namespace morvantile::iam {

std::optional<std::string> SessionAuthenticator::authenticate(const http::Request& request) {
  auto carried = carried_token(request);
  if (!carried) return std::nullopt;
  auto account = resolve_session(store_, carried->token);
  if (account && carried->from_cookie) check_request_origin(request, public_origin_, true);
  return account;
}

}  // namespace morvantile::iam
