// Folders: create, rename, move (never into themselves or below; nesting has
// no depth limit), and the trash, which takes a folder's live subfolders and
// notes along and brings them back together. Chains of folders are walked in
// loops over the loaded tree, so a deep chain costs no stack and one pass.
#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "notes/note_fields.hpp"
#include "notes/note_limits.hpp"
#include "notes/note_records.hpp"
#include "notes/note_routes.hpp"
#include "notes/note_text.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::notes {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

Problem folder_not_found() { return Problem::not_found("This folder does not exist or is in the trash."); }

std::string folder_id_of(const Request& request) { return lower_case(request.path_param("folderId")); }

std::string read_name(http::JsonBody& body) {
  auto name = body.string("name", http::Presence::required);
  if (!name) return {};
  auto trimmed = trim_white_space(*name);
  if (trimmed.empty())
    body.fail("name", "required", "Type a folder name.");
  else if (code_points(trimmed) > max_folder_name_characters)
    body.fail("name", "too_long",
              "A folder name is at most " + std::to_string(max_folder_name_characters) + " characters.");
  else if (trimmed.find_first_of("\r\n") != std::string::npos)
    body.fail("name", "invalid", "A folder name is one line.");
  return trimmed;
}

json load_folder_json(store::AccountScope& scope, const std::string& id) {
  auto row = load_live_folder(scope, id);
  if (!row) throw folder_not_found();
  return folder_json(*row);
}

Response create_folder(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto name = read_name(body);
  bool given = false;
  auto parent_id = read_folder_reference(body, "parentId", given);
  body.finish();
  if (parent_id) parent_id = lower_case(*parent_id);
  lock_folder_tree(scope);
  if (parent_id && !load_live_folder(scope, *parent_id))
    throw Problem::invalid({{"parentId", "not_found", "This folder does not exist or is in the trash."}});
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  scope.exec(
      "INSERT INTO note_folders (id, account_id, parent_id, name, name_key, created_at, updated_at) "
      "VALUES (:id, :account, :parent, :name, :key, :now, :now)",
      {{"id", id}, {"parent", parent_id}, {"name", name}, {"key", sort_key(name)}, {"now", now}});
  return Response::json(load_folder_json(scope, id), 201);
}

Response rename_folder(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto name = read_name(body);
  body.finish();
  const auto id = folder_id_of(request);
  if (!store::is_uuid(id) ||
      scope.exec("UPDATE note_folders SET name = :name, name_key = :key, updated_at = :now "
                 "WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
                 {{"id", id}, {"name", name}, {"key", sort_key(name)}, {"now", store::now_text()}}) != 1)
    throw folder_not_found();
  return Response::json(load_folder_json(scope, id));
}

Response move_folder(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  bool given = false;
  auto parent_id = read_folder_reference(body, "parentId", given);
  body.finish();
  if (parent_id) parent_id = lower_case(*parent_id);
  const auto id = folder_id_of(request);
  lock_folder_tree(scope);
  auto tree = FolderTree::load(scope);
  if (!tree.contains(id)) throw folder_not_found();
  if (parent_id) {
    if (!tree.contains(*parent_id))
      throw Problem::invalid({{"parentId", "not_found", "This folder does not exist or is in the trash."}});
    if (tree.is_within(*parent_id, id))
      throw Problem::invalid({{"parentId", "cycle", "A folder cannot move into itself or one of its subfolders."}});
  }
  scope.exec("UPDATE note_folders SET parent_id = :parent, updated_at = :now WHERE account_id = :account AND id = :id",
             {{"id", id}, {"parent", parent_id}, {"now", store::now_text()}});
  return Response::json(load_folder_json(scope, id));
}

// The folder goes to the trash on its own; its live subfolders and their
// notes go with it, marked with its id.
Response trash_folder(Request& request, store::AccountScope& scope) {
  const auto id = folder_id_of(request);
  lock_folder_tree(scope);
  auto tree = FolderTree::load(scope);
  if (!tree.contains(id)) throw folder_not_found();
  auto inside = tree.descendants(id);
  const store::Params params{{"id", id}, {"now", store::now_text()}};
  inside.push_back(id);
  exec_for_ids(scope,
               "UPDATE notes SET deleted_at = :now, trashed_with = :id WHERE account_id = :account "
               "AND deleted_at IS NULL AND folder_id IN (:ids)",
               inside, params);
  inside.pop_back();
  exec_for_ids(scope,
               "UPDATE note_folders SET deleted_at = :now, trashed_with = :id WHERE account_id = :account "
               "AND id IN (:ids)",
               inside, params);
  scope.exec("UPDATE note_folders SET deleted_at = :now, trashed_with = NULL WHERE account_id = :account AND id = :id",
             params);
  return Response::no_content();
}

std::optional<store::Row> trashed_folder(store::AccountScope& scope, const std::string& id) {
  if (!store::is_uuid(id)) return std::nullopt;
  return scope.query_one(
      "SELECT id, name, parent_id FROM note_folders WHERE account_id = :account AND id = :id "
      "AND deleted_at IS NOT NULL AND trashed_with IS NULL",
      {{"id", id}});
}

// Comes back under its parent, or at the top level when the parent is in the
// trash or gone; what was trashed with it comes back too. When a note inside
// has a title another live note took meanwhile, nothing comes back.
Response restore_folder(Request& request, store::AccountScope& scope) {
  const auto id = folder_id_of(request);
  lock_folder_tree(scope);
  if (auto live = load_live_folder(scope, id)) return Response::json(folder_json(*live));  // already restored
  auto row = trashed_folder(scope, id);
  if (!row) throw Problem::not_found("This folder is not in the trash.");
  auto parent = row->optional_text("parent_id");
  if (parent && !load_live_folder(scope, *parent)) parent.reset();
  scope.exec("UPDATE note_folders SET deleted_at = NULL, parent_id = :parent WHERE account_id = :account AND id = :id",
             {{"id", id}, {"parent", parent}});
  scope.exec(
      "UPDATE note_folders SET deleted_at = NULL, trashed_with = NULL WHERE account_id = :account "
      "AND trashed_with = :id",
      {{"id", id}});
  auto taken = scope.query_one(
      "SELECT t.title FROM notes t JOIN notes l ON l.account_id = t.account_id AND l.title = t.title "
      "WHERE t.account_id = :account AND t.trashed_with = :id AND t.title <> '' AND l.deleted_at IS NULL "
      "ORDER BY t.title LIMIT 1",
      {{"id", id}});
  if (taken) throw title_taken(taken->text("title"));
  try {
    scope.exec(
        "UPDATE notes SET deleted_at = NULL, trashed_with = NULL WHERE account_id = :account "
        "AND trashed_with = :id",
        {{"id", id}});
  } catch (const store::StoreError& error) {
    if (error.kind() != store::StoreError::Kind::unique_violation) throw;
    throw Problem::conflict("A note in this folder has a title another note took meanwhile.");
  }
  return Response::json(load_folder_json(scope, id));
}

Response purge_folder(Request& request, store::AccountScope& scope) {
  const auto id = folder_id_of(request);
  if (!trashed_folder(scope, id)) throw Problem::not_found("This folder is not in the trash.");
  // Things trashed on their own earlier inside it stay in the trash; they
  // come back at the top level.
  scope.exec("DELETE FROM notes WHERE account_id = :account AND trashed_with = :id", {{"id", id}});
  scope.exec("DELETE FROM note_folders WHERE account_id = :account AND (trashed_with = :id OR id = :id)", {{"id", id}});
  return Response::no_content();
}

Response trashed_folders(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  auto rows = scope.query(
      "SELECT f.id, f.name, f.deleted_at, "
      "(SELECT COUNT(*) FROM notes n WHERE n.account_id = :account AND n.trashed_with = f.id) AS note_count, "
      "(SELECT COUNT(*) FROM note_folders s WHERE s.account_id = :account AND s.trashed_with = f.id) AS folder_count "
      "FROM note_folders f WHERE f.account_id = :account AND f.deleted_at IS NOT NULL AND f.trashed_with IS NULL" +
          page.after_clause({"f.deleted_at", "f.id"}, http::SortOrder::descending) +
          " ORDER BY f.deleted_at DESC, f.id DESC LIMIT :limit",
      page.params());
  json items = json::array();
  for (const auto& row : rows)
    items.push_back({{"id", row.text("id")},
                     {"name", row.text("name")},
                     {"deletedAt", row.text("deleted_at")},
                     {"noteCount", row.integer("note_count")},
                     {"folderCount", row.integer("folder_count")}});
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["deletedAt"], item["id"]});
  }));
}

}  // namespace

void add_note_folder_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.write("POST", "/api/note-folders", create_folder);
  routes.write("PATCH", "/api/note-folders/{folderId}", rename_folder);
  routes.write("POST", "/api/note-folders/{folderId}/move", move_folder);
  routes.write("DELETE", "/api/note-folders/{folderId}", trash_folder);
  routes.write("POST", "/api/note-folders/{folderId}/restore", restore_folder);
  routes.write("DELETE", "/api/note-folders/{folderId}/purge", purge_folder);
  routes.read("GET", "/api/note-folders/trash", trashed_folders);
}

}  // namespace morvantile::notes
