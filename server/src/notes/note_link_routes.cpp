// Links between notes, read from the link index: resolving mentioned ids to
// titles, a note's backlinks (linked and plain mentions), its outgoing links
// and its block ids; and note search.
#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "notes/note_records.hpp"
#include "notes/note_routes.hpp"
#include "notes/note_search.hpp"
#include "notes/note_text.hpp"
#include "text/json_string.hpp"
#include "notes/markdown_code.hpp"
#include "notes/plain_mentions.hpp"
#include "store/uuid.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace morvantile::notes {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::size_t max_resolve_ids = 200;
constexpr std::int64_t plain_mention_candidates = 200;
constexpr std::int64_t default_search_hits = 30;
constexpr std::int64_t max_search_hits = 100;

std::string live_note_id(Request& request, store::AccountScope& scope) {
  const auto id = lower_case(request.path_param("noteId"));
  if (!store::is_uuid(id) ||
      !scope.query_one("SELECT id FROM notes WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
                       {{"id", id}}))
    throw Problem::not_found("This note does not exist or is in the trash.");
  return id;
}

// Notes that exist, in the trash or not; ids left out of the answer are gone.
Response resolve_notes(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto list = body.array("ids", http::Presence::required);
  std::vector<std::string> ids;
  if (list && list->size() > max_resolve_ids) {
    body.fail("ids", "too_many", "At most " + std::to_string(max_resolve_ids) + " ids at once.");
  } else if (list) {
    for (const auto& item : *list) {
      if (!item.is_string()) {
        body.fail("ids", "invalid_type", "Ids are strings.");
        break;
      }
      auto id = lower_case(item.get<std::string>());
      if (store::is_uuid(id)) ids.push_back(std::move(id));
    }
  }
  body.finish();
  json answer = json::array();
  if (ids.empty()) return Response::json(answer);
  std::string placeholders;
  store::Params params;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    placeholders += (i ? ", :id_" : ":id_") + std::to_string(i);
    params.emplace_back("id_" + std::to_string(i), ids[i]);
  }
  for (const auto& row : scope.query("SELECT id, title, deleted_at FROM notes WHERE account_id = :account AND id IN (" +
                                         placeholders + ") ORDER BY id",
                                     params))
    answer.push_back({{"id", row.text("id")}, {"title", row.text("title")}, {"trashed", !row.is_null("deleted_at")}});
  return Response::json(answer);
}

// Written as JSON text row by row: a note linked from thousands of notes
// answers thousands of entries, and a json value per string costs more than
// the query.
std::string linked_references(store::AccountScope& scope, const std::string& id) {
  auto rows = scope.query(
      "SELECT l.source_id, n.title, l.context FROM note_links l JOIN notes n ON n.id = l.source_id "
      "WHERE l.account_id = :account AND l.target_id = :id AND l.source_id <> :id AND n.account_id = l.account_id "
      "AND n.deleted_at IS NULL ORDER BY n.title_key, l.source_id, l.position",
      {{"id", id}});
  std::string out = "[";
  std::string source;
  std::int64_t count = 0;
  auto close_entry = [&] {
    if (count > 0) out += ",\"count\":" + std::to_string(count) + "}";
  };
  for (const auto& row : rows) {
    const auto next = row.text("source_id");
    if (count > 0 && next == source) {
      ++count;
      continue;
    }
    close_entry();
    if (count > 0) out += ",";
    source = next;
    count = 1;
    out += "{\"noteId\":";
    text::append_json_string(out, source);
    out += ",\"title\":";
    text::append_json_string(out, row.text("title"));
    out += ",\"snippet\":";
    text::append_json_string(out, row.text("context"));
  }
  close_entry();
  return out + "]";
}

json unlinked_references(store::AccountScope& scope, const std::string& id) {
  auto note = scope.query_one("SELECT title, aliases FROM notes WHERE account_id = :account AND id = :id", {{"id", id}});
  const auto terms =
      plain_mention_terms(note->text("title"), json::parse(note->text("aliases")).get<std::vector<std::string>>());
  std::set<std::string> candidates;
  for (const auto& term : terms)
    for (auto& candidate : notes_with_words(scope, term, id, plain_mention_candidates)) candidates.insert(candidate);
  json unlinked = json::array();
  for (const auto& candidate : candidates) {
    auto source = scope.query_one("SELECT title, title_key, body FROM notes WHERE account_id = :account AND id = :id",
                                  {{"id", candidate}});
    const auto text = decode_utf8(source->text("body"));
    if (auto found = find_plain_mention(text, terms)) {
      unlinked.push_back({{"noteId", candidate},
                          {"title", source->text("title")},
                          {"snippet", line_context(text, find_code(text), found->first, found->second)},
                          {"key", source->text("title_key")}});
    }
  }
  std::sort(unlinked.begin(), unlinked.end(), [](const json& a, const json& b) {
    return std::tie(a["key"].get_ref<const std::string&>(), a["noteId"].get_ref<const std::string&>()) <
           std::tie(b["key"].get_ref<const std::string&>(), b["noteId"].get_ref<const std::string&>());
  });
  for (auto& item : unlinked) item.erase("key");
  return unlinked;
}

Response backlinks(Request& request, store::AccountScope& scope) {
  const auto id = live_note_id(request, scope);
  return Response::bytes("application/json",
                         "{\"linked\":" + linked_references(scope, id) + ",\"unlinked\":" + unlinked_references(scope, id).dump() + "}");
}

// One row per mention in the body, in order, with the target's state now.
Response outgoing_links(Request& request, store::AccountScope& scope) {
  const auto id = live_note_id(request, scope);
  json links = json::array();
  for (const auto& row : scope.query(
           "SELECT l.target_id, l.heading, l.block_id, l.alias, t.title, t.deleted_at, t.id AS found FROM note_links l "
           "LEFT JOIN notes t ON t.id = l.target_id AND t.account_id = :account "
           "WHERE l.account_id = :account AND l.source_id = :id ORDER BY l.position",
           {{"id", id}}))
    links.push_back({{"noteId", row.text("target_id")},
                     {"title", row.optional_text("title").value_or("")},
                     {"heading", or_null(row.optional_text("heading"))},
                     {"blockId", or_null(row.optional_text("block_id"))},
                     {"alias", or_null(row.optional_text("alias"))},
                     {"trashed", !row.is_null("found") && !row.is_null("deleted_at")},
                     {"missing", row.is_null("found")}});
  return Response::json(links);
}

Response note_blocks(Request& request, store::AccountScope& scope) {
  const auto id = live_note_id(request, scope);
  json blocks = json::array();
  for (const auto& row : scope.query("SELECT block_id, line, summary FROM note_blocks WHERE account_id = :account "
                                     "AND note_id = :id ORDER BY position",
                                     {{"id", id}}))
    blocks.push_back({{"id", row.text("block_id")}, {"line", row.integer("line")}, {"text", row.text("summary")}});
  return Response::json(blocks);
}

Response search(Request& request, store::AccountScope& scope) {
  std::int64_t limit = default_search_hits;
  if (auto given = request.query_param("limit")) {
    try {
      limit = std::stoll(*given);
    } catch (const std::exception&) {
      limit = 0;
    }
    if (limit < 1 || limit > max_search_hits)
      throw Problem::invalid({{"limit", "invalid", "The limit is 1 to " + std::to_string(max_search_hits) + "."}});
  }
  return Response::json(search_notes(scope, SearchQuery::parse(request.query_param("q").value_or("")), limit));
}

}  // namespace

void add_note_link_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("POST", "/api/notes/resolve", resolve_notes);
  routes.read("GET", "/api/notes/{noteId}/backlinks", backlinks);
  routes.read("GET", "/api/notes/{noteId}/links", outgoing_links);
  routes.read("GET", "/api/notes/{noteId}/blocks", note_blocks);
  routes.read("GET", "/api/notes/search", search);
}

}  // namespace morvantile::notes
