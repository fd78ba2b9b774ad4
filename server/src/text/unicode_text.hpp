#pragma once
// Text rules shared by the areas: lengths in code points, trimming and
// collapsing of Unicode white space, and lower-casing.
#include <cstddef>
#include <string>
#include <vector>

namespace morvantile::text {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> decode(const std::string& text);
std::size_t code_points(const std::string& text);
bool has_white_space(const std::string& text);
std::string trim_white_space(const std::string& text);
// Trimmed, with every run of white space inside turned into one space.
std::string collapse_white_space(const std::string& text);
std::string lower_case(const std::string& text);

}  // namespace morvantile::text
