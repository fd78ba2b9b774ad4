// The PKCE S256 challenge of a verifier: unpadded base64url of the SHA-256 of
// its ASCII text.
#pragma once

#include <string>
#include <string_view>

namespace morvantile::auth {

std::string s256_challenge(std::string_view verifier);

}  // namespace morvantile::auth
