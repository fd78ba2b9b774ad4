#pragma once
// Text rules shared by the areas: lengths in code points, trimming and
// collapsing of Unicode white space, and lower-casing.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvantile::text {

std::size_t code_points(const std::string& text);
bool has_white_space(const std::string& text);
std::string trim_white_space(const std::string& text);
// Trimmed, with every run of white space inside turned into one space.
std::string collapse_white_space(const std::string& text);
std::string lower_case(const std::string& text);
// Code points of UTF-8 text (a malformed byte stands for itself) and back.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);
bool is_white_space_character(char32_t c);
// A Unicode letter or digit, or `_`.
bool is_word_character(char32_t c);
char32_t lower_code_point(char32_t c);

}  // namespace morvantile::text
