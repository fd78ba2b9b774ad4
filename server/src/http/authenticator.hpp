#pragma once
// The hook that tells who sent a request. The sign-in module installs one; the
// router calls it for every route that is not public.
#include "http/request.hpp"

#include <optional>
#include <string>

namespace morvantile::http {

class Authenticator {
 public:
  virtual ~Authenticator() = default;
  // The account id of the request's session, or nothing. May throw a Problem.
  virtual std::optional<std::string> authenticate(const Request& request) = 0;
};

}  // namespace morvantile::http
