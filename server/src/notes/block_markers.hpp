#pragma once
// Block ids in a Markdown body. An own-line marker (`^id` alone, between
// blank lines or the ends of the text) names the block that ends above it; an
// inline marker (`^id` after white space at the end of a line) names its
// line. Lines in code carry none; when an id repeats, the first one counts.
#include "notes/markdown_code.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::notes {

struct BlockEntry {
  std::string id;
  std::size_t line = 0;         // 1-based first line of the block
  std::string text;             // a summary of that line
  std::string kind;             // `own` or `inline`
  std::size_t marker_line = 0;  // 1-based
};

std::vector<BlockEntry> find_blocks(std::u32string_view text, const MarkdownCode& code);

// A line shown as a block's summary: quote, heading, bullet, number and task
// box marks taken off the front, at most 80 characters.
std::string block_summary(std::u32string_view line);

}  // namespace morvantile::notes
