#pragma once
// Well-formed UTF-8 by the table of well-formed byte sequences: no overlong
// forms, no surrogates, nothing past U+10FFFF.
#include <cstddef>
#include <string_view>

namespace morvantile::text {

// Bytes of the well-formed sequence that starts at `at`, or 0 when none does.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);
bool is_valid_utf8(std::string_view text);

}  // namespace morvantile::text
