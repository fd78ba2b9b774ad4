#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::http {

// Decodes %XX escapes (and `+` as space when `plus_is_space`, for queries).
// Answers nothing for a broken escape.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space = false);

}  // namespace morvantile::http
