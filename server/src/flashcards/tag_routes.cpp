// Tags of flashcards: a paged list with card counts and a name search,
// create, rename, recolour and delete (which takes the tag off every card).
#include "app/area_routes.hpp"
#include "flashcards/card_fields.hpp"
#include "flashcards/flashcard_routes.hpp"
#include "http/colour_field.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "store/like_pattern.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::flashcards {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

// Built here and thrown by the callers, so a malformed id, an unknown id and a failed delete get
// the same answer.
Problem tag_not_found() { return Problem::not_found("This tag does not exist."); }
Problem tag_taken(const std::string& name) { return Problem::conflict("A tag named “" + name + "” already exists."); }

// Ends after the table alias, so callers append a WHERE clause that uses t. The card count is
// taken from the links at read time and includes archived cards, unlike the stored active_cards.
const char* const tag_columns =
    "SELECT t.id, t.name, t.name_key, t.color, t.created_at, t.updated_at, "
    "(SELECT COUNT(*) FROM flashcard_tag_links l WHERE l.tag_id = t.id) AS card_count FROM flashcard_tags t ";

json tag_json(const store::Row& row) {
  return {{"id", row.text("id")},
          {"name", row.text("name")},
          {"color", row.is_null("color") ? json() : json(row.text("color"))},
          {"cardCount", row.integer("card_count")},
          {"createdAt", row.text("created_at")},
          {"updatedAt", row.text("updated_at")}};
}

// Lower-cases the id before it is checked and compared. A malformed one is answered as not found,
// before a query is run.
std::string tag_id_of(const Request& request) {
  auto id = text::lower_case(request.path_param("tagId"));
  if (!store::is_uuid(id)) throw tag_not_found();
  return id;
}

// The account condition makes another account's tag look the same as one that does not exist.
json load_tag(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string(tag_columns) + "WHERE t.account_id = :account AND t.id = :id", {{"id", id}});
  if (!row) throw tag_not_found();
  return tag_json(*row);
}

// Compares lower-case keys, so "Math" is refused where "math" exists. The excluded id lets a tag
// keep its own key, as when "math" is renamed to "Math".
void refuse_taken(store::AccountScope& scope, const std::string& name, const std::string& except_id) {
  if (scope.query_one("SELECT id FROM flashcard_tags WHERE account_id = :account AND name_key = :key AND id <> :id",
                      {{"key", text::lower_case(name)}, {"id", except_id}}))
    throw tag_taken(name);
}

Response list_tags(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto q = text::trim_white_space(request.query_param("q").value_or(""));
  if (text::code_points(q) > max_tag_name_length) throw Problem::invalid("q", "At most 50 characters.");
  // PostgreSQL would otherwise sort by the database's collation. The "C" collation orders by
  // bytes, and the same text goes into both the page condition and ORDER BY, because a page
  // boundary is right only if the two agree.
  const std::string collate = scope.engine() == store::Engine::postgresql ? " COLLATE \"C\"" : "";
  std::string sql = std::string(tag_columns) + "WHERE t.account_id = :account";
  store::Params extra;
  if (!q.empty()) {
    // The escape character named here has to be the one contains_pattern puts before wildcards in
    // the search text.
    sql += " AND t.name_key LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", store::contains_pattern(text::lower_case(q)));
  }
  // The id after the key settles the order completely and matches the two-part position built for
  // the next page below.
  sql += page.after_clause({"t.name_key" + collate, "t.id"}, http::SortOrder::ascending) + " ORDER BY t.name_key" +
         collate + ", t.id LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) items.push_back(tag_json(row));
  // The page position is the sort key and id of an item. tag_json leaves name_key out, so it is
  // worked out again from the name; this holds as long as writes store the key as
  // text::lower_case(name).
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({text::lower_case(item["name"].get<std::string>()), item["id"]});
  }));
}

Response create_tag(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  std::optional<std::string> name;
  if (auto typed = body.string("name", http::Presence::required)) name = read_tag_name(body, "name", *typed);
  auto color = http::read_colour(body, "color");
  // Has to come before the name is used: *name is read on the next line without a check, which
  // relies on finish() not returning when the name was missing or refused.
  body.finish();
  refuse_taken(scope, *name, "");
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  // The earlier check can pass while another request inserts the same key. DO NOTHING then leaves
  // the row count at 0, which becomes the same conflict answer. A colour that is absent and one
  // sent as null are both stored as NULL.
  const auto inserted = scope.exec(
      "INSERT INTO flashcard_tags (id, account_id, name, name_key, color, created_at, updated_at) "
      "VALUES (:id, :account, :name, :key, :color, :now, :now) ON CONFLICT (account_id, name_key) DO NOTHING",
      {{"id", id}, {"name", *name}, {"key", text::lower_case(*name)}, {"color", color.value_or(std::nullopt)}, {"now", now}});
  if (inserted != 1) throw tag_taken(*name);
  return Response::json(load_tag(scope, id), 201);
}

Response update_tag(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  std::optional<std::string> name;
  if (auto typed = body.string("name")) name = read_tag_name(body, "name", *typed);
  auto color = http::read_colour(body, "color");
  body.finish();
  const auto id = tag_id_of(request);
  // The result is dropped; the call is there for its not-found answer, which must come before the
  // name check can report a conflict for a tag that does not exist.
  load_tag(scope, id);
  const auto now = store::now_text();
  if (name) {
    refuse_taken(scope, *name, id);
    scope.exec("UPDATE flashcard_tags SET name = :name, name_key = :key, updated_at = :now WHERE account_id = :account AND id = :id",
               {{"id", id}, {"name", *name}, {"key", text::lower_case(*name)}, {"now", now}});
  }
  // The outer optional tells whether the colour was sent, the inner one whether it has a value, so
  // null clears the colour and leaving it out keeps it.
  if (color)
    scope.exec("UPDATE flashcard_tags SET color = :color, updated_at = :now WHERE account_id = :account AND id = :id",
               {{"id", id}, {"color", *color}, {"now", now}});
  return Response::json(load_tag(scope, id));
}

Response delete_tag(Request& request, store::AccountScope& scope) {
  // Links go with the tag (ON DELETE CASCADE); the cards stay.
  if (scope.exec("DELETE FROM flashcard_tags WHERE account_id = :account AND id = :id", {{"id", tag_id_of(request)}}) != 1)
    throw tag_not_found();
  // The tag's active_cards count goes with its row, so no count has to be adjusted here.
  return Response::no_content();
}

}  // namespace

void add_tag_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/tags", list_tags);
  routes.write("POST", "/api/tags", create_tag);
  routes.write("PATCH", "/api/tags/{tagId}", update_tag);
  routes.write("DELETE", "/api/tags/{tagId}", delete_tag);
}

}  // namespace morvantile::flashcards
