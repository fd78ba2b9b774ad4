#pragma once
// Parses JSON that a client sent. The text is checked first in one loop, with
// no recursion: nesting deeper than `max_json_depth` or more than
// `max_json_values` values is refused before anything is built, so no body
// can exhaust the stack (the parser, copies, dumps and comparisons of the
// value all recurse per level) or hold much more memory than its own bytes.
//
//   auto value = parse_request_json(request.body, JsonCharacters::text_only);
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace morvantile::http {

inline constexpr std::size_t max_json_depth = 64;
inline constexpr std::size_t max_json_values = 20000;

enum class JsonCharacters {
  any,        // every character JSON can carry
  text_only,  // also refuses U+0000, which PostgreSQL cannot store in text
};

// Throws Problem (400 bad_request) when the text is not JSON or is refused
// for its depth, its number of values or a U+0000 character.
nlohmann::json parse_request_json(std::string_view text, JsonCharacters characters);

}  // namespace morvantile::http
