/*
 * Finds the first place where a text names a note without linking to it. The terms come from
 * plain_mention_terms; find_plain_mention then builds one flag per code point for the stretches
 * that cannot count, and searches a lower-cased copy of the text for each term. The copy, the
 * flags and the original share the same positions, so a hit in one can be checked against the
 * others and returned as a range of the original.
 */
#include "notes/plain_mentions.hpp"

#include "notes/markdown_code.hpp"
#include "notes/note_mentions.hpp"
#include "notes/note_text.hpp"

namespace morvantile::notes {

namespace {

void mask(std::vector<bool>& masked, std::size_t from, std::size_t to) {
  for (auto k = from; k < to && k < masked.size(); ++k) masked[k] = true;
}

// `[text](target)` and `![alt](target)`, each on one line.
void mask_markdown_links(std::u32string_view text, std::vector<bool>& masked) {
  for (std::size_t open = text.find(U'['); open != std::u32string_view::npos; open = text.find(U'[', open + 1)) {
    const auto close = text.find_first_of(U"]\n", open + 1);
    if (close == std::u32string_view::npos || text[close] != ']') continue;
    if (close + 1 >= text.size() || text[close + 1] != '(') continue;
    const auto end = text.find_first_of(U")\n", close + 2);
    if (end == std::u32string_view::npos || text[end] != ')') continue;
    // For `![a](b)` the brackets are at 1 and 3 and the closing parenthesis at 6, so 0 up to but
    // not including 7 is masked, the `!` included.
    mask(masked, open > 0 && text[open - 1] == '!' ? open - 1 : open, end + 1);
  }
}

void mask_web_addresses(std::u32string_view lower, std::vector<bool>& masked) {
  for (std::u32string_view scheme : {U"http://", U"https://"}) {
    for (auto at = lower.find(scheme); at != std::u32string_view::npos; at = lower.find(scheme, at + 1)) {
      auto end = at;
      while (end < lower.size() && !is_white_space_character(lower[end])) ++end;
      mask(masked, at, end);
    }
  }
}

}  // namespace

std::vector<std::string> plain_mention_terms(const std::string& title, const std::vector<std::string>& aliases) {
  std::vector<std::string> terms;
  auto add = [&](const std::string& term) {
    // A blank term must not get through: an empty needle would match at every position.
    if (!trim_white_space(term).empty() && term.find_first_of("[]\r\n") == std::string::npos) terms.push_back(term);
  };
  add(title);
  for (const auto& alias : aliases) add(alias);
  return terms;
}

std::optional<std::pair<std::size_t, std::size_t>> find_plain_mention(std::u32string_view text,
                                                                      const std::vector<std::string>& terms) {
  std::u32string lower(text);
  // Lowering one code point at a time keeps the length, which the shared positions depend on.
  for (auto& c : lower) c = lower_code_point(c);
  const auto code = find_code(text);
  std::vector<bool> masked = code.code;
  for (const auto& mention : find_mentions(text, code)) mask(masked, mention.start, mention.end);
  mask_markdown_links(text, masked);
  mask_web_addresses(lower, masked);

  std::optional<std::pair<std::size_t, std::size_t>> earliest;
  for (const auto& term : terms) {
    std::u32string needle = decode_utf8(term);
    for (auto& c : needle) c = lower_code_point(c);
    for (auto at = lower.find(needle); at != std::u32string::npos; at = lower.find(needle, at + 1)) {
      // A later term wins only by starting earlier. With the terms "Plan" and "Plan B", "see Plan
      // B" gives 4 to 8, from the first term.
      if (earliest && at >= earliest->first) break;
      const auto end = at + needle.size();
      // A rejected hit moves the search on by one: "art" is refused inside "start" but still found
      // in a later "art".
      if (at > 0 && (is_word_character(text[at - 1]) || text[at - 1] == '\\')) continue;
      if (end < text.size() && is_word_character(text[end])) continue;
      bool touches = false;
      for (auto k = at; k < end && !touches; ++k) touches = masked[k];
      if (touches) continue;
      earliest = std::make_pair(at, end);
      break;
    }
  }
  return earliest;
}

}  // namespace morvantile::notes
