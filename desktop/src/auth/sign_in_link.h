// Reading a sign-in link: morvantile://auth?code=…&state=… with a form-encoded
// query. Anything else is not a sign-in link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvantile::auth {

struct SignInLink {
  std::string code;
  std::string state;

  bool operator==(const SignInLink&) const = default;
};

// The first `code` and the first `state`, decoded; nothing unless the scheme
// is the link scheme, the host is `auth` and both values pass the token text
// rule.
std::optional<SignInLink> parse_sign_in_link(std::string_view url);

}  // namespace morvantile::auth
