#include "text/unicode_text.hpp"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include <vector>

namespace morvantile::text {

namespace {

// Decodes UTF-8; a malformed byte stands for itself (JSON input is valid UTF-8).
std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra && i + extra >= text.size()) extra = 0;
    char32_t value = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(value);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The UTF-8 C locale knows Unicode case mappings; without it only ASCII folds.
locale_t utf8_locale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) { return decode(text); }

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) encode(c, out);
  return out;
}

bool is_white_space_character(char32_t c) { return is_white_space(c); }

bool is_word_character(char32_t c) {
  if (c < 0x80) return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  const locale_t locale = utf8_locale();
  return locale && iswalnum_l(static_cast<wint_t>(c), locale);
}

char32_t lower_code_point(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  const locale_t locale = utf8_locale();
  return locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

std::size_t code_points(const std::string& text) { return decode(text).size(); }

bool has_white_space(const std::string& text) {
  for (char32_t c : decode(text))
    if (is_white_space(c)) return true;
  return false;
}

std::string trim_white_space(const std::string& text) {
  auto chars = decode(text);
  std::size_t first = 0, last = chars.size();
  while (first < last && is_white_space(chars[first])) ++first;
  while (last > first && is_white_space(chars[last - 1])) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) encode(chars[i], out);
  return out;
}

std::string collapse_white_space(const std::string& text) {
  std::string out;
  bool gap = false;
  for (char32_t c : decode(text)) {
    if (is_white_space(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    encode(c, out);
  }
  return out;
}

std::string lower_case(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : decode(text)) encode(lower_code_point(c), out);
  return out;
}

}  // namespace morvantile::text
