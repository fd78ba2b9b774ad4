#include "http/request_json.hpp"

#include <string>

#include "http/problem.hpp"

namespace morvantile::http {

namespace {

bool is_hex_zero(std::string_view text, std::size_t at) {
  return at + 4 <= text.size() && text.substr(at, 4) == "0000";
}

// Walks the text once: strings are skipped with their escapes, brackets
// counted. Malformed text is left for the parser to refuse.
void check_shape(std::string_view text, JsonCharacters characters) {
  std::size_t depth = 0;
  std::size_t values = 0;
  bool after_value_start = false;  // inside a bare number, word or string already counted
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"':
        ++values;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
          if (text[i] != '\\') continue;
          ++i;
          if (i < text.size() && text[i] == 'u' && characters == JsonCharacters::text_only && is_hex_zero(text, i + 1))
            throw Problem::bad_request("Text may not contain the character U+0000.");
        }
        after_value_start = false;
        break;
      case '[':
      case '{':
        ++values;
        if (++depth > max_json_depth)
          throw Problem::bad_request("The request body nests deeper than " + std::to_string(max_json_depth) +
                                     " levels.");
        after_value_start = false;
        break;
      case ']':
      case '}':
        if (depth) --depth;
        after_value_start = false;
        break;
      case ',':
      case ':':
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        after_value_start = false;
        break;
      default:  // a number, true, false or null: counted at its first character
        if (!after_value_start) ++values;
        after_value_start = true;
        break;
    }
    if (values > max_json_values)
      throw Problem::bad_request("The request body holds more than " + std::to_string(max_json_values) + " values.");
  }
}

}  // namespace

nlohmann::json parse_request_json(std::string_view text, JsonCharacters characters) {
  check_shape(text, characters);
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) throw Problem::bad_request("The request body is not valid JSON.");
  return value;
}

}  // namespace morvantile::http
