#pragma once
// A LIKE pattern that matches text containing the given words literally:
// `%`, `_` and the escape `!` are escaped, so statements use
// `LIKE :pattern ESCAPE '!'`.
#include <string>

namespace morvantile::store {

std::string contains_pattern(const std::string& text);

}  // namespace morvantile::store
