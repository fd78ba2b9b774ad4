#pragma once
// Full-text search over the live notes of an account: titles, aliases and
// bodies, through SQLite FTS5 (kept in step by triggers on the notes table)
// or PostgreSQL's text search (a generated column with a GIN index). Every
// word of a query matches as a prefix; `tag:name` keeps notes with that tag.
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace morvantile::notes {

struct SearchQuery {
  std::vector<std::string> words;  // lower-cased runs of letters and digits
  std::vector<std::string> tags;
  static SearchQuery parse(const std::string& text);
};

// `[{id, title, snippet}]`, best first; the snippet marks matched words with
// U+0001 and U+0002.
nlohmann::json search_notes(store::AccountScope& scope, const SearchQuery& query, std::int64_t limit);

// Ids of live notes other than `except` whose text holds every word of `phrase`
// (candidates for a plain mention of it), at most `limit`.
std::vector<std::string> notes_with_words(store::AccountScope& scope, const std::string& phrase,
                                          const std::string& except, std::int64_t limit);

}  // namespace morvantile::notes
