#pragma once
// Text rules shared by the areas that take names and titles from people:
// lengths in code points, trimming of Unicode white space, lower-casing, and
// the key that orders names case-insensitively.
#include <cstddef>
#include <string>

namespace morvantile::unicode {

std::size_t code_points(const std::string& text);
bool has_white_space(const std::string& text);
std::string trim_white_space(const std::string& text);
std::string lower_case(const std::string& text);
// Case-insensitive ordering key of a title or folder name.
inline std::string sort_key(const std::string& name) { return lower_case(name); }

}  // namespace morvantile::unicode
