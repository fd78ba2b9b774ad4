/*
 * Turns what a user typed into a full-text query and answers matching notes with snippets, on
 * either engine. SearchQuery::parse splits the text into plain words and tag filters, and
 * search_notes then takes one of three paths: tags alone, SQLite's tiered search, or a single
 * PostgreSQL statement. All three answer the same fields and require every tag. notes_with_words
 * uses the same word splitting but matches whole words and answers ids only.
 */
#include "notes/note_search.hpp"

#include "notes/note_text.hpp"

#include <set>

namespace morvantile::notes {

namespace {

using nlohmann::json;

// The added space ends the last word, which would otherwise never be pushed. An underscore
// separates words here, although is_word_character accepts it: `Foo_bar` gives `foo` and `bar`.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::u32string word;
  for (char32_t c : decode_utf8(text) + U' ') {
    if (is_word_character(c) && c != '_') {
      word += lower_code_point(c);
    } else if (!word.empty()) {
      words.push_back(encode_utf8(word));
      word.clear();
    }
  }
  return words;
}

// The words as the engine's query text: only letters and digits reach it, so
// no query syntax can come from the user.
std::string match_text(store::Engine engine, const std::vector<std::string>& words, bool prefix) {
  // For `re` and `plan` with prefixes, SQLite gets `"re"* "plan"*` and PostgreSQL gets `'re':* &
  // 'plan':*`. Both forms require every word, in any order.
  std::string out;
  for (const auto& word : words) {
    if (engine == store::Engine::sqlite) out += (out.empty() ? "\"" : " \"") + word + (prefix ? "\"*" : "\"");
    else out += (out.empty() ? "'" : " & '") + word + (prefix ? "':*" : "'");
  }
  return out;
}

// Each tag adds its own subquery, so a note must carry all of them. Names are bound as `tag_0`,
// `tag_1` and so on, so the SQL returned works only with the parameters filled here.
std::string tag_filter(const std::vector<std::string>& tags, store::Params& params) {
  std::string sql;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const auto name = "tag_" + std::to_string(i);
    sql += " AND n.id IN (SELECT l.note_id FROM note_tag_links l JOIN note_tags t ON t.id = l.tag_id "
           "WHERE t.account_id = :account AND t.name = :" + name + ")";
    params.emplace_back(name, tags[i]);
  }
  return sql;
}

// The start and stop marks are the same control characters that the SQLite snippet uses, so a
// reader of the hits handles both engines alike.
constexpr const char* postgres_headline_options =
    "StartSel=\x01, StopSel=\x02, MaxWords=24, MinWords=12, ShortWord=0, MaxFragments=1, FragmentDelimiter=\" … \"";


// Notes whose title holds every word come first, then those whose aliases do,
// then the rest, each by BM25 (BM25 alone lets a short note with a body hit
// pass a longer one with a title hit). Each tier is its own query that stops
// at the limit, and snippets are made for the hits alone, so a word that most
// notes hold costs one ranking pass, not a snippet per note.
json sqlite_search(store::AccountScope& scope, const SearchQuery& query, std::int64_t limit) {
  const auto words = match_text(store::Engine::sqlite, query.words, true);
  std::vector<std::string> rows;
  std::set<std::string> seen;
  for (const auto& tier : {"{title} : (" + words + ")", "{aliases} : (" + words + ")", words}) {
    if (static_cast<std::int64_t>(rows.size()) >= limit) break;
    // A later tier can return notes already found, so the limit grows by their number: with a
    // limit of 10 and 4 notes seen, 14 rows leave room for 10 new ones even if all 4 come back.
    store::Params params{{"match", tier}, {"limit", limit + static_cast<std::int64_t>(seen.size())}};
    const auto tags = tag_filter(query.tags, params);
    for (const auto& row : scope.query(
             "SELECT r.note_id FROM note_search JOIN note_search_rows r ON r.row_id = note_search.rowid "
             "JOIN notes n ON n.id = r.note_id WHERE note_search MATCH :match AND n.account_id = :account "
             "AND n.deleted_at IS NULL" + tags + " ORDER BY bm25(note_search, 10.0, 6.0, 1.0), n.id LIMIT :limit",
             params)) {
      auto id = row.text("note_id");
      if (static_cast<std::int64_t>(rows.size()) < limit && seen.insert(id).second) rows.push_back(std::move(id));
    }
  }
  json hits = json::array();
  for (const auto& id : rows) {
    // Matching again with the plain words gives snippet its hits, and the rowid pins the query to
    // one note. Going through the ids in order keeps the ranking of the tiers.
    auto row = scope.query_one(
        "SELECT n.id, n.title, snippet(note_search, 2, char(1), char(2), '…', 16) AS snippet FROM note_search, notes n "
        "WHERE note_search MATCH :match AND note_search.rowid = (SELECT row_id FROM note_search_rows WHERE note_id = :id) "
        "AND n.id = :id AND n.account_id = :account",
        {{"match", words}, {"id", id}});
    if (row) hits.push_back({{"id", row->text("id")}, {"title", row->text("title")}, {"snippet", row->text("snippet")}});
  }
  return hits;
}

}  // namespace

SearchQuery SearchQuery::parse(const std::string& text) {
  SearchQuery query;
  std::string token;
  auto take = [&] {
    // A bare `tag:` is too short to be a filter and is searched as the word `tag`.
    if (token.size() > 4 && lower_case(token.substr(0, 4)) == "tag:") {
      auto tag = lower_case(token.substr(4));
      // Drops leading marks, so `tag:#Work` filters by `work`. When nothing but marks follows, the
      // whole tag is erased and no filter is added.
      tag.erase(0, tag.find_first_not_of("#@"));
      if (!tag.empty()) query.tags.push_back(tag);
    } else {
      for (auto& word : words_of(token)) query.words.push_back(std::move(word));
    }
    token.clear();
  };
  for (char32_t c : decode_utf8(text)) {
    if (is_white_space_character(c)) take();
    else token += encode_utf8(std::u32string(1, c));
  }
  // The last token has no white space after it, so it is taken here.
  take();
  return query;
}

json search_notes(store::AccountScope& scope, const SearchQuery& query, std::int64_t limit) {
  json hits = json::array();
  if (query.words.empty() && query.tags.empty()) return hits;
  store::Params params{{"limit", limit}};
  const auto tags = tag_filter(query.tags, params);
  std::string sql;
  if (query.words.empty()) {
    // Only tags: the tagged notes, latest change first, each with its opening text.
    sql = "SELECT n.id, n.title, substr(n.body, 1, 160) AS snippet FROM notes n "
          "WHERE n.account_id = :account AND n.deleted_at IS NULL" + tags + " ORDER BY n.updated_at DESC, n.id LIMIT :limit";
  } else if (scope.engine() == store::Engine::sqlite) {
    // This path builds its own parameters for each tier, so those prepared above go unused.
    return sqlite_search(scope, query, limit);
  } else {
    params.emplace_back("match", match_text(store::Engine::postgresql, query.words, true));
    params.emplace_back("options", postgres_headline_options);
    // Cutting the body at 250,000 characters bounds the headline work per note. The CASE gives the
    // tiers of the SQLite search: 0 when the entries weighted A hold every word, 1 when those
    // weighted B do, 2 otherwise, with rank deciding inside a tier.
    sql = "SELECT n.id, n.title, ts_headline('simple', left(n.body, 250000), q.query, :options) AS snippet "
          "FROM notes n, to_tsquery('simple', :match) AS q(query) "
          "WHERE n.account_id = :account AND n.deleted_at IS NULL AND n.search @@ q.query" + tags +
          " ORDER BY CASE WHEN ts_filter(n.search, '{a}') @@ q.query THEN 0 WHEN ts_filter(n.search, '{b}') @@ q.query "
          "THEN 1 ELSE 2 END, ts_rank(n.search, q.query) DESC, n.id LIMIT :limit";
  }
  for (const auto& row : scope.query(sql, params))
    hits.push_back({{"id", row.text("id")}, {"title", row.text("title")}, {"snippet", row.text("snippet")}});
  return hits;
}

// Whole words only, so `cat` does not find `category`. The words may stand apart and in any order,
// so a result is a candidate for the phrase, not proof that it occurs.
std::vector<std::string> notes_with_words(store::AccountScope& scope, const std::string& phrase,
                                          const std::string& except, std::int64_t limit) {
  const auto words = words_of(phrase);
  // A phrase of punctuation alone has no words and answers nothing without a query.
  if (words.empty()) return {};
  store::Params params{{"match", match_text(scope.engine(), words, false)}, {"except", except}, {"limit", limit}};
  const auto sql =
      scope.engine() == store::Engine::sqlite
          ? "SELECT n.id FROM note_search JOIN note_search_rows r ON r.row_id = note_search.rowid "
            "JOIN notes n ON n.id = r.note_id WHERE note_search MATCH :match AND n.account_id = :account "
            "AND n.deleted_at IS NULL AND n.id <> :except ORDER BY n.title_key, n.id LIMIT :limit"
          : "SELECT n.id FROM notes n WHERE n.account_id = :account AND n.deleted_at IS NULL AND n.id <> :except "
            "AND n.search @@ to_tsquery('simple', :match) ORDER BY n.title_key, n.id LIMIT :limit";
  std::vector<std::string> ids;
  for (const auto& row : scope.query(sql, params)) ids.push_back(row.text("id"));
  return ids;
}

}  // namespace morvantile::notes
