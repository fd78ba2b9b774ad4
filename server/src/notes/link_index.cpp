#include "notes/link_index.hpp"

#include "notes/block_markers.hpp"
#include "notes/note_mentions.hpp"
#include "notes/note_text.hpp"

#include <algorithm>

namespace morvantile::notes {

namespace {

constexpr std::size_t rows_per_insert = 100;

// INSERTs of many rows at once: `columns` names them, `row` binds one row's
// values under the given suffix.
template <class Item, class Bind>
void insert_rows(store::AccountScope& scope, const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<Item>& items, Bind&& row) {
  std::string names;
  for (const auto& column : columns) names += (names.empty() ? "" : ", ") + column;
  for (std::size_t start = 0; start < items.size(); start += rows_per_insert) {
    std::string sql = "INSERT INTO " + table + " (account_id, " + names + ") VALUES ";
    store::Params params;
    for (std::size_t i = start; i < std::min(items.size(), start + rows_per_insert); ++i) {
      const auto suffix = "_" + std::to_string(i - start);
      sql += (i == start ? "(:account" : ", (:account");
      for (const auto& column : columns) sql += ", :" + column + suffix;
      sql += ")";
      for (auto& [name, value] : row(items[i], i)) params.emplace_back(name + suffix, std::move(value));
    }
    scope.exec(sql, std::move(params));
  }
}

}  // namespace

void index_note_body(store::AccountScope& scope, const std::string& note_id, const std::string& body) {
  scope.exec("DELETE FROM note_links WHERE account_id = :account AND source_id = :id", {{"id", note_id}});
  scope.exec("DELETE FROM note_blocks WHERE account_id = :account AND note_id = :id", {{"id", note_id}});
  const auto text = decode_utf8(body);
  const auto code = find_code(text);
  const auto mentions = find_mentions(text, code);
  insert_rows(scope, "note_links", {"source_id", "position", "target_id", "heading", "block_id", "alias", "context"},
              mentions, [&](const Mention& m, std::size_t i) {
                return store::Params{{"source_id", note_id},       {"position", static_cast<std::int64_t>(i)},
                                     {"target_id", m.target},      {"heading", m.heading},
                                     {"block_id", m.block_id},     {"alias", m.alias},
                                     {"context", line_context(text, code, m.start, m.end)}};
              });
  const auto blocks = find_blocks(text, code);
  insert_rows(scope, "note_blocks", {"note_id", "position", "block_id", "line", "summary", "kind"}, blocks,
              [&](const BlockEntry& b, std::size_t i) {
                return store::Params{{"note_id", note_id},
                                     {"position", static_cast<std::int64_t>(i)},
                                     {"block_id", b.id},
                                     {"line", static_cast<std::int64_t>(b.line)},
                                     {"summary", b.text},
                                     {"kind", b.kind}};
              });
}

void index_all_notes(store::Tx& tx) {
  for (const auto& row : tx.query("SELECT id, account_id, body FROM notes")) {
    store::AccountScope scope(tx, row.text("account_id"));
    index_note_body(scope, row.text("id"), row.text("body"));
  }
}

}  // namespace morvantile::notes
