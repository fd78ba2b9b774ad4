// Notes themselves: create (optionally from a template note), read, save with
// a version check, move to the trash, restore and purge.
#include "notes/note_routes.hpp"

#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "notes/link_index.hpp"
#include "notes/note_fields.hpp"
#include "notes/note_limits.hpp"
#include "notes/note_records.hpp"
#include "notes/note_text.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::notes {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

Problem note_not_found() { return Problem::not_found("This note does not exist or is in the trash."); }

std::string note_id_of(const Request& request) { return lower_case(request.path_param("noteId")); }

// The folder a note goes into must be live and the account's own. Folder
// writes take turns with this one, so a folder going to the trash meanwhile
// either takes the note along or is already there and refuses it.
void require_folder(store::AccountScope& scope, const std::optional<std::string>& folder_id, const char* field) {
  if (!folder_id) return;
  lock_folder_tree(scope);
  if (!load_live_folder(scope, *folder_id))
    throw Problem::invalid({{field, "not_found", "This folder does not exist or is in the trash."}});
}

Response create_note(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  bool folder_given = false;
  auto folder_id = read_folder_reference(body, "folderId", folder_given);
  auto title = read_title(body);
  auto template_id = body.string("templateId");
  body.finish();
  if (folder_id) folder_id = lower_case(*folder_id);

  require_folder(scope, folder_id, "folderId");
  // A note made from a template takes its body and tags; the title is the
  // caller's (titles are unique per account) and aliases stay with the original.
  std::string text;
  std::vector<std::string> tags;
  if (template_id) {
    auto source = load_live_note(scope, lower_case(*template_id));
    if (!source) throw Problem::invalid({{"templateId", "not_found", "This note does not exist or is in the trash."}});
    text = (*source)["body"].get<std::string>();
    tags = (*source)["tags"].get<std::vector<std::string>>();
  }
  const std::string new_title = title.value_or("");
  check_title_free(scope, new_title);
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  unless_title_taken(new_title, [&] {
    return scope.exec(
        "INSERT INTO notes (id, account_id, folder_id, title, title_key, body, aliases, version, created_at, "
        "updated_at) "
        "VALUES (:id, :account, :folder, :title, :key, :body, '[]', 1, :now, :now)",
        {{"id", id},
         {"folder", folder_id},
         {"title", new_title},
         {"key", sort_key(new_title)},
         {"body", text},
         {"now", now}});
  });
  set_note_tags(scope, id, tags);
  if (!text.empty()) index_note_body(scope, id, text);
  return Response::json(*load_live_note(scope, id), 201);
}

Response get_note(Request& request, store::AccountScope& scope) {
  auto note = load_live_note(scope, note_id_of(request));
  if (!note) throw note_not_found();
  return Response::json(*note);
}

Problem version_conflict(std::int64_t current) {
  return Problem(409, "version_conflict", "Version conflict",
                 "This note was changed somewhere else. Load the latest version and try again.")
      .with("currentVersion", current);
}

// Saves the sent fields when `version` is the stored one. The version check
// and the write are one UPDATE, so of two saves based on the same version
// exactly one wins; the other answers `version_conflict`.
Response save_note(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto version = body.integer("version", http::Presence::required);
  auto title = read_title(body);
  auto text = read_body(body);
  auto tags = read_tags(body);
  auto aliases = read_aliases(body);
  bool folder_given = false;
  auto folder_id = read_folder_reference(body, "folderId", folder_given);
  body.finish();
  if (folder_id) folder_id = lower_case(*folder_id);
  const auto note_id = note_id_of(request);

  auto current = load_live_note(scope, note_id);
  if (!current) throw note_not_found();
  const auto stored_version = (*current)["version"].get<std::int64_t>();
  if (*version != stored_version) throw version_conflict(stored_version);
  const bool changes = title || text || tags || aliases || folder_given;
  if (!changes) return Response::json(*current);

  const auto target_title = title ? *title : (*current)["title"].get<std::string>();
  if (folder_given) require_folder(scope, folder_id, "folderId");
  if (title) check_title_free(scope, target_title, note_id);

  std::string sql = "UPDATE notes SET version = version + 1, updated_at = :now";
  store::Params params{{"id", note_id}, {"version", *version}, {"now", store::now_text()}};
  if (title) {
    sql += ", title = :title, title_key = :key";
    params.emplace_back("title", *title);
    params.emplace_back("key", sort_key(*title));
  }
  if (text) sql += ", body = :body", params.emplace_back("body", *text);
  if (aliases) sql += ", aliases = :aliases", params.emplace_back("aliases", json(*aliases).dump());
  if (folder_given) sql += ", folder_id = :folder", params.emplace_back("folder", folder_id);
  sql += " WHERE account_id = :account AND id = :id AND version = :version AND deleted_at IS NULL";
  const auto updated = unless_title_taken(target_title, [&] { return scope.exec(sql, params); });
  if (updated != 1) {
    // Another save won between the read and the write.
    auto now_stored = scope.query_one(
        "SELECT version FROM notes WHERE account_id = :account AND id = :id "
        "AND deleted_at IS NULL",
        {{"id", note_id}});
    if (!now_stored) throw note_not_found();
    throw version_conflict(now_stored->integer("version"));
  }
  if (tags) set_note_tags(scope, note_id, *tags);
  if (text) index_note_body(scope, note_id, *text);
  return Response::json(*load_live_note(scope, note_id));
}

Response trash_note(Request& request, store::AccountScope& scope) {
  if (scope.exec("UPDATE notes SET deleted_at = :now, trashed_with = NULL "
                 "WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
                 {{"id", note_id_of(request)}, {"now", store::now_text()}}) != 1)
    throw note_not_found();
  return Response::no_content();
}

// A note comes back into its folder, or to the top level when that folder is
// in the trash or gone. A title taken meanwhile by another note is refused.
Response restore_note(Request& request, store::AccountScope& scope) {
  const auto note_id = note_id_of(request);
  if (auto live = load_live_note(scope, note_id)) return Response::json(*live);  // already restored
  auto row = store::is_uuid(note_id)
                 ? scope.query_one(
                       "SELECT title, folder_id FROM notes WHERE account_id = :account AND id = :id "
                       "AND deleted_at IS NOT NULL AND trashed_with IS NULL",
                       {{"id", note_id}})
                 : std::nullopt;
  if (!row) throw Problem::not_found("This note is not in the trash.");
  std::optional<std::string> folder_id = row->optional_text("folder_id");
  if (folder_id) lock_folder_tree(scope);  // as in require_folder
  if (folder_id && !load_live_folder(scope, *folder_id)) folder_id.reset();
  const auto title = row->text("title");
  check_title_free(scope, title, note_id);
  unless_title_taken(title, [&] {
    return scope.exec(
        "UPDATE notes SET deleted_at = NULL, folder_id = :folder WHERE account_id = :account AND id = :id",
        {{"id", note_id}, {"folder", folder_id}});
  });
  return Response::json(*load_live_note(scope, note_id));
}

Response purge_note(Request& request, store::AccountScope& scope) {
  if (scope.exec("DELETE FROM notes WHERE account_id = :account AND id = :id AND deleted_at IS NOT NULL "
                 "AND trashed_with IS NULL",
                 {{"id", note_id_of(request)}}) != 1)
    throw Problem::not_found("This note is not in the trash.");
  return Response::no_content();
}

}  // namespace

void add_note_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.write("POST", "/api/notes", create_note);
  routes.read("GET", "/api/notes/{noteId}", get_note);
  routes.write("PATCH", "/api/notes/{noteId}", save_note, {.body_limit = note_request_limit});
  routes.write("DELETE", "/api/notes/{noteId}", trash_note);
  routes.write("POST", "/api/notes/{noteId}/restore", restore_note);
  routes.write("DELETE", "/api/notes/{noteId}/purge", purge_note);
}

}  // namespace morvantile::notes
