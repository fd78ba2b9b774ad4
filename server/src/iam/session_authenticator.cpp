#include "iam/session_authenticator.hpp"

#include "iam/request_origin.hpp"
#include "iam/sessions.hpp"

namespace morvantile::iam {

std::optional<std::string> SessionAuthenticator::authenticate(const http::Request& request) {
  auto carried = carried_token(request);
  if (!carried) return std::nullopt;
  auto account = store_.transaction([&](store::Tx& tx) { return resolve_session(tx, carried->token); });
  if (account && carried->from_cookie) check_request_origin(request, public_origin_, true);
  return account;
}

}  // namespace morvantile::iam
