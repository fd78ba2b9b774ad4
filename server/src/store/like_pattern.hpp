#pragma once
// A LIKE pattern that matches text containing `text`, with `%`, `_` and the
// escape character `!` escaped: use it with `LIKE :pattern ESCAPE '!'`.
#include <string>

namespace morvantile::store {

inline std::string contains_pattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '!') pattern += '!';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace morvantile::store
