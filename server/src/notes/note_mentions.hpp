#pragma once
// Mentions of notes in a Markdown body: `@[`, a note id (a UUID in any case),
// then optionally `#` and a heading or `#^` and a block id, optionally `|`
// and the text to show, then `]`. Never inside code, after an unescaped
// backslash or right after a letter, digit or underscore. The page reads
// bodies by the same rules.
#include "notes/markdown_code.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::notes {

struct Mention {
  std::size_t start = 0;  // code point offset of `@[`
  std::size_t end = 0;    // just past `]`
  std::string target;     // the note id, lower-cased
  std::optional<std::string> heading;
  std::optional<std::string> block_id;
  std::optional<std::string> alias;
};

std::vector<Mention> find_mentions(std::u32string_view text, const MarkdownCode& code);

// 1 to 40 letters, digits and `-`.
bool is_block_id(std::u32string_view text);

}  // namespace morvantile::notes
