// The text rule shared by sign-in codes, states and session tokens: 1 to 256
// characters, each an ASCII letter, a digit, `-` or `_`.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvantile::auth {

inline constexpr std::size_t token_text_limit = 256;

bool is_token_text(std::string_view text);

}  // namespace morvantile::auth
