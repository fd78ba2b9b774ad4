#pragma once
// Where a Markdown text holds code: fenced blocks (``` or ~~~, up to three
// spaces in, closed by a run at least as long of the same mark) and inline
// spans (a run of N backticks up to the next run of exactly N within one
// paragraph). Mentions and block markers are never read inside code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::notes {

struct TextLine {
  std::size_t start = 0;  // code point offset of the first character
  std::size_t end = 0;    // just past the last character, before the line break
  bool fenced = false;    // a fence line or a line inside a fence
};

struct MarkdownCode {
  std::vector<TextLine> lines;
  std::vector<bool> code;  // one flag per code point
};

MarkdownCode find_code(std::u32string_view text);

bool is_blank(std::u32string_view text);

// The line holding [start, end), cut to about 80 characters on each side with
// "…" where it was cut: the context shown around a link or a plain mention.
std::string line_context(std::u32string_view text, const MarkdownCode& code, std::size_t start, std::size_t end);

}  // namespace morvantile::notes
