#include "http/colour_field.hpp"

#include <cctype>

namespace morvantile::http {

namespace {

bool is_hex_colour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

std::optional<std::optional<std::string>> read_colour(JsonBody& body, const std::string& field) {
  if (!body.has(field)) return std::nullopt;
  if (body.is_null(field)) return std::optional<std::string>();
  auto colour = body.string(field);
  if (!colour) return std::nullopt;
  if (!is_hex_colour(*colour)) {
    body.fail(field, "invalid", "A colour is # and six hex digits, such as #3b82f6.");
    return std::nullopt;
  }
  for (auto& c : *colour) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::optional<std::string>(*colour);
}

}  // namespace morvantile::http
