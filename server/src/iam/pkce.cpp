#include "iam/pkce.hpp"

#include "iam/secret_token.hpp"

#include <sodium.h>

namespace morvantile::iam {

std::string s256_challenge(std::string_view verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
  return base64url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool verifier_matches(std::string_view verifier, std::string_view challenge) {
  const auto expected = s256_challenge(verifier);
  if (expected.size() != challenge.size()) return false;
  return sodium_memcmp(expected.data(), challenge.data(), expected.size()) == 0;
}

}  // namespace morvantile::iam
