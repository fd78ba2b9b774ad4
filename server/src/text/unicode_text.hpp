#pragma once
// Text rules shared by the areas: lengths in code points, trimming of Unicode
// white space and lower-casing.
#include <cstddef>
#include <string>

namespace morvantile::text {

std::size_t code_points(const std::string& text);
bool has_white_space(const std::string& text);
std::string trim_white_space(const std::string& text);
std::string lower_case(const std::string& text);

}  // namespace morvantile::text
