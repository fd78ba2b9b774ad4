#pragma once
// The PKCE S256 check of the desktop hand-off: the challenge is the unpadded
// base64url SHA-256 of the verifier's ASCII text (RFC 7636).
#include <string>
#include <string_view>

namespace morvantile::iam {

std::string s256_challenge(std::string_view verifier);

// Compares in constant time, so the answer time leaks nothing of the challenge.
bool verifier_matches(std::string_view verifier, std::string_view challenge);

}  // namespace morvantile::iam
