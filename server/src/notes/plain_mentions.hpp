#pragma once
// Plain mentions: a note's title or alias written in another note's text as
// words, without a link. Case does not matter; the match must stand on word
// boundaries, not follow a backslash, and touch no code, mention, Markdown
// link or image, or web address.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvantile::notes {

// The names a note answers to in plain text: its title, then its aliases,
// leaving out blank ones and ones holding brackets or line breaks.
std::vector<std::string> plain_mention_terms(const std::string& title, const std::vector<std::string>& aliases);

// The earliest plain mention of any term, as a code point range.
std::optional<std::pair<std::size_t, std::size_t>> find_plain_mention(std::u32string_view text,
                                                                      const std::vector<std::string>& terms);

}  // namespace morvantile::notes
