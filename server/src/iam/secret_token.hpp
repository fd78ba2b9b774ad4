#pragma once
// Random credentials (session tokens, sign-in links, desktop codes) and the
// one-way form in which the store keeps them, so a leaked database holds no
// usable credential.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvantile::iam {

// `bytes` random bytes from the OS source as unpadded base64url: letters,
// digits, `-` and `_` only (43 characters for the default 32 bytes).
std::string random_token(std::size_t bytes = 32);

// Lowercase hex SHA-256 of the token. The tokens carry 256 random bits, so a
// fast hash is enough: there is nothing to guess.
std::string token_hash(std::string_view token);

// Unpadded base64url of raw bytes.
std::string base64url(std::string_view bytes);

// True when every character is a letter, digit, `-` or `_` and the length is
// within [min_length, max_length].
bool is_token_text(std::string_view text, std::size_t min_length, std::size_t max_length);

}  // namespace morvantile::iam
