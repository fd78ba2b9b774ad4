#include "notes/block_markers.hpp"

#include "notes/note_mentions.hpp"
#include "notes/note_text.hpp"

#include <set>

namespace morvantile::notes {

namespace {

std::u32string_view trim(std::u32string_view text) {
  while (!text.empty() && is_white_space_character(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space_character(text.back())) text.remove_suffix(1);
  return text;
}

std::u32string_view strip_spaces(std::u32string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// One leading mark and its spaces; the text as it was when none leads.
std::u32string_view strip_mark(std::u32string_view text) {
  for (char32_t run : {U'>', U'#'}) {
    if (!text.empty() && text.front() == run) {
      while (!text.empty() && text.front() == run) text.remove_prefix(1);
      return strip_spaces(text);
    }
  }
  for (std::u32string_view bullet : {U"- ", U"* ", U"+ ", U"[ ] ", U"[x] ", U"[X] "})
    if (text.starts_with(bullet)) return strip_spaces(text.substr(bullet.size()));
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits > 0 && text.substr(digits).starts_with(U". ")) return strip_spaces(text.substr(digits + 2));
  return text;
}

std::u32string_view line_text(std::u32string_view text, const TextLine& line) {
  return text.substr(line.start, line.end - line.start);
}

}  // namespace

std::string block_summary(std::u32string_view line) {
  auto text = trim(line);
  for (auto stripped = strip_mark(text); stripped.size() != text.size(); stripped = strip_mark(text)) text = stripped;
  text = text.substr(0, 80);
  while (!text.empty() && is_white_space_character(text.back())) text.remove_suffix(1);
  return encode_utf8(text);
}

std::vector<BlockEntry> find_blocks(std::u32string_view text, const MarkdownCode& code) {
  std::vector<BlockEntry> blocks;
  std::set<std::string> seen;
  const auto& lines = code.lines;
  auto blank = [&](std::size_t i) { return !lines[i].fenced && is_blank(line_text(text, lines[i])); };
  auto add = [&](BlockEntry entry) {
    if (seen.insert(entry.id).second) blocks.push_back(std::move(entry));
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].fenced) continue;
    const auto content = line_text(text, lines[i]);
    const auto trimmed = trim(content);
    const bool alone = (i == 0 || blank(i - 1)) && (i + 1 == lines.size() || blank(i + 1));
    if (alone && trimmed.size() > 1 && trimmed.front() == '^' && is_block_id(trimmed.substr(1))) {
      // The block that ends above the blank lines before the marker.
      std::size_t first = i;
      std::size_t above = i;
      while (above > 0 && blank(above - 1)) --above;
      if (above > 0) {
        first = above - 1;
        const bool fenced = lines[first].fenced;
        while (first > 0 && (fenced ? lines[first - 1].fenced : !lines[first - 1].fenced && !blank(first - 1)))
          --first;
      }
      add({encode_utf8(trimmed.substr(1)), first + 1, block_summary(line_text(text, lines[first])), "own", i + 1});
      continue;
    }
    // An inline marker ends the line, after white space (not a byte-order mark).
    auto tail = content;
    while (!tail.empty() && is_white_space_character(tail.back())) tail.remove_suffix(1);
    const auto caret = tail.rfind(U'^');
    if (caret == std::u32string_view::npos || caret == 0) continue;
    const char32_t before = tail[caret - 1];
    if (!is_white_space_character(before) || before == 0xFEFF) continue;
    if (!is_block_id(tail.substr(caret + 1)) || code.code[lines[i].start + caret]) continue;
    add({encode_utf8(tail.substr(caret + 1)), i + 1, block_summary(tail.substr(0, caret)), "inline", i + 1});
  }
  return blocks;
}

}  // namespace morvantile::notes
