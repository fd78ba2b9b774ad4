// Tags of notes: a paged list with note counts, create, rename, recolour and
// delete (which takes the tag off every note).
#include "app/area_routes.hpp"
#include "http/colour_field.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "notes/note_fields.hpp"
#include "notes/note_records.hpp"
#include "notes/note_routes.hpp"
#include "notes/note_text.hpp"
#include "store/like_pattern.hpp"
#include "store/store_error.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::notes {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

Problem tag_not_found() { return Problem::not_found("This tag does not exist."); }
Problem tag_taken(const std::string& name) { return Problem::conflict("A tag named “" + name + "” already exists."); }

// Callers append a WHERE on `t`. The count is a subquery over live notes, so a tag whose notes are
// all in the trash still comes back, with a count of 0.
const char* tag_columns =
    "SELECT t.id, t.name, t.color, (SELECT COUNT(*) FROM note_tag_links l JOIN notes n ON n.id = l.note_id "
    "WHERE l.tag_id = t.id AND n.account_id = :account AND n.deleted_at IS NULL) AS note_count FROM note_tags t ";

json tag_json(const store::Row& row) {
  return {{"id", row.text("id")},
          {"name", row.text("name")},
          {"color", or_null(row.optional_text("color"))},
          {"noteCount", row.integer("note_count")}};
}

// An unknown id and a tag of another account both find no row and throw the same not-found
// problem.
json load_tag(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string(tag_columns) + "WHERE t.account_id = :account AND t.id = :id", {{"id", id}});
  if (!row) throw tag_not_found();
  return tag_json(*row);
}

// Names are unique per account; the unique index decides when two writes race.
template <class F>
auto unless_name_taken(const std::string& name, F&& write) {
  try {
    return write();
  } catch (const store::StoreError& error) {
    if (error.kind() == store::StoreError::Kind::unique_violation) throw tag_taken(name);
    throw;
  }
}

Response list_tags(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto q = lower_case(trim_white_space(request.query_param("q").value_or("")));
  // PostgreSQL would otherwise sort by the database's own collation; "C" compares bytes, as SQLite
  // does by default. The after clause and ORDER BY share this text, since pages would skip or
  // repeat tags if the two ordered names differently.
  const std::string collate = scope.engine() == store::Engine::postgresql ? " COLLATE \"C\"" : "";
  std::string sql = std::string(tag_columns) + "WHERE t.account_id = :account";
  store::Params extra;
  if (!q.empty()) {
    sql += " AND t.name LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", store::contains_pattern(q));
  }
  // The name alone can serve as the cursor: it is unique within an account, so no id is needed to
  // break ties.
  sql += page.after_clause({"t.name" + collate}, http::SortOrder::ascending) + " ORDER BY t.name" + collate +
         " LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) items.push_back(tag_json(row));
  return Response::json(page.answer(std::move(items), [](const json& item) { return json::array({item["name"]}); }));
}

Response create_tag(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto typed = body.string("name", http::Presence::required);
  std::optional<std::string> name;
  if (typed) name = normalize_tag(body, "name", *typed);
  auto color = http::read_colour(body, "color");
  // `name` is dereferenced from here on without a check, so this call must not return when the
  // name was missing or refused.
  body.finish();
  // Answers the common clash before writing; a tag inserted between this query and the INSERT is
  // caught by unless_name_taken.
  if (scope.query_one("SELECT id FROM note_tags WHERE account_id = :account AND name = :name", {{"name", *name}}))
    throw tag_taken(*name);
  const auto id = store::new_uuid();
  unless_name_taken(*name, [&] {
    // `color` is an optional inside an optional: an empty outer value and an empty inner one both
    // store NULL here.
    return scope.exec(
        "INSERT INTO note_tags (id, account_id, name, color, created_at) "
        "VALUES (:id, :account, :name, :color, :now)",
        {{"id", id}, {"name", *name}, {"color", color.value_or(std::nullopt)}, {"now", store::now_text()}});
  });
  return Response::json(load_tag(scope, id), 201);
}

Response update_tag(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  std::optional<std::string> name;
  if (auto typed = body.string("name")) name = normalize_tag(body, "name", *typed);
  auto color = http::read_colour(body, "color");
  body.finish();
  const auto id = lower_case(request.path_param("tagId"));
  if (!store::is_uuid(id)) throw tag_not_found();
  // Called for its throw alone, as the UPDATEs below ignore how many rows they touch. A body with
  // neither field changes nothing and gets the tag as it stands.
  load_tag(scope, id);
  if (name) {
    // `id <> :id` leaves the tag itself out, so sending its present name again is no conflict.
    if (scope.query_one("SELECT id FROM note_tags WHERE account_id = :account AND name = :name AND id <> :id",
                        {{"name", *name}, {"id", id}}))
      throw tag_taken(*name);
    unless_name_taken(*name, [&] {
      return scope.exec("UPDATE note_tags SET name = :name WHERE account_id = :account AND id = :id",
                        {{"id", id}, {"name", *name}});
    });
  }
  // Here the two levels differ: an empty outer optional leaves the colour alone, while an empty
  // inner one writes NULL.
  if (color)
    scope.exec("UPDATE note_tags SET color = :color WHERE account_id = :account AND id = :id",
               {{"id", id}, {"color", *color}});
  return Response::json(load_tag(scope, id));
}

// The DELETE's row count tells whether the tag existed, so no lookup comes first: 0 rows, for an
// unknown id or another account's tag, is answered as not found, and so is repeating a delete.
Response delete_tag(Request& request, store::AccountScope& scope) {
  const auto id = lower_case(request.path_param("tagId"));
  // Links go with the tag (ON DELETE CASCADE).
  if (!store::is_uuid(id) ||
      scope.exec("DELETE FROM note_tags WHERE account_id = :account AND id = :id", {{"id", id}}) != 1)
    throw tag_not_found();
  return Response::no_content();
}

}  // namespace

void add_note_tag_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/note-tags", list_tags);
  routes.write("POST", "/api/note-tags", create_tag);
  routes.write("PATCH", "/api/note-tags/{tagId}", update_tag);
  routes.write("DELETE", "/api/note-tags/{tagId}", delete_tag);
}

}  // namespace morvantile::notes
