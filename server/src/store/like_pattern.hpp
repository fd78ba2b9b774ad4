#pragma once
// A LIKE pattern that finds `text` anywhere, with `%`, `_` and the escape
// character itself escaped; use it with ESCAPE '!'.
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
