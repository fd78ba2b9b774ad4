/*
 * Finds mentions in one left-to-right scan over decoded text. find_mentions looks for `@[`, drops
 * candidates that code, an escape or a preceding word character rules out, and hands the text
 * before the closing bracket to parse_inside, which splits it into id, reference and alias. A
 * refused candidate moves the scan on by two code points only, so a mention that starts further
 * inside it is still found. Text and code flags share the same offsets, so both must come from the
 * same body.
 */
#include "notes/note_mentions.hpp"

#include "notes/note_text.hpp"

namespace morvantile::notes {

namespace {

// Setting bit 0x20 folds `A` (0x41) to `a` (0x61); it never lowers a value, so code points past
// ASCII stay out of range.
bool is_hex(char32_t c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

bool is_uuid(std::u32string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !is_hex(text[i])) return false;
  }
  return true;
}

std::u32string_view trim(std::u32string_view text) {
  while (!text.empty() && is_white_space_character(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space_character(text.back())) text.remove_suffix(1);
  return text;
}

// The text between `@[` and `]`, or nothing when it is no mention.
std::optional<Mention> parse_inside(std::u32string_view inside) {
  if (inside.size() < 36 || !is_uuid(inside.substr(0, 36))) return std::nullopt;
  Mention mention;
  mention.target = lower_case(encode_utf8(inside.substr(0, 36)));
  auto rest = inside.substr(36);
  if (rest.empty()) return mention;
  std::u32string_view alias_part;
  bool has_alias = false;
  if (rest.front() == '#') {
    const auto bar = rest.find(U'|');
    // The bar's offset counts the `#`: in `#Intro|see` it is 6, so 5 code points from offset 1
    // give `Intro`.
    const auto reference = trim(rest.substr(1, bar == std::u32string_view::npos ? rest.npos : bar - 1));
    if (reference.empty()) return std::nullopt;
    if (reference.front() == '^') {
      if (!is_block_id(reference.substr(1))) return std::nullopt;
      mention.block_id = encode_utf8(reference.substr(1));
    } else {
      mention.heading = encode_utf8(reference);
    }
    if (bar != std::u32string_view::npos) has_alias = true, alias_part = rest.substr(bar + 1);
  } else if (rest.front() == '|') {
    has_alias = true;
    alias_part = rest.substr(1);
  } else {
    return std::nullopt;
  }
  if (has_alias) {
    const auto alias = trim(alias_part);
    if (alias.empty()) return std::nullopt;
    mention.alias = encode_utf8(alias);
  }
  return mention;
}

}  // namespace

bool is_block_id(std::u32string_view text) {
  if (text.empty() || text.size() > 40) return false;
  for (char32_t c : text)
    if (!(c == '-' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))) return false;
  return true;
}

std::vector<Mention> find_mentions(std::u32string_view text, const MarkdownCode& code) {
  std::vector<Mention> found;
  for (std::size_t at = 0; (at = text.find(U"@[", at)) != std::u32string_view::npos;) {
    const auto skip = [&] { at += 2; };
    if (code.code[at]) {
      skip();
      continue;
    }
    // Backslashes pair up, so only an odd run escapes the `@`.
    std::size_t slashes = 0;
    while (slashes < at && text[at - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1 || (at > 0 && is_word_character(text[at - 1]))) {
      skip();
      continue;
    }
    // Stopping at `[` and line ends too keeps a mention on one line and free of nested brackets.
    const auto close = text.find_first_of(U"[]\r\n", at + 2);
    if (close == std::u32string_view::npos || text[close] != ']') {
      skip();
      continue;
    }
    auto mention = parse_inside(text.substr(at + 2, close - at - 2));
    bool in_code = false;
    for (auto k = at; mention && k <= close && !in_code; ++k) in_code = code.code[k];
    if (!mention || in_code) {
      skip();
      continue;
    }
    mention->start = at;
    mention->end = close + 1;
    found.push_back(std::move(*mention));
    at = close + 1;
  }
  return found;
}

}  // namespace morvantile::notes
