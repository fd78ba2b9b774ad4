#include "auth/token_text.h"

#include <algorithm>

namespace morvantile::auth {

bool is_token_text(std::string_view text) {
  if (text.empty() || text.size() > token_text_limit) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace morvantile::auth
