#pragma once
// Tells the router who sent a request: the bearer token of the desktop
// program, else the browser's session cookie. Changes made with the cookie
// must come from our own origin.
#include "http/authenticator.hpp"
#include "store/store.hpp"

#include <string>

namespace morvantile::iam {

class SessionAuthenticator final : public http::Authenticator {
 public:
  SessionAuthenticator(store::Store& store, std::string public_origin)
      : store_(store), public_origin_(std::move(public_origin)) {}

  std::optional<std::string> authenticate(const http::Request& request) override;

 private:
  store::Store& store_;
  std::string public_origin_;
};

}  // namespace morvantile::iam
