// The trash: moving items to it and back, listing what is in it, deleting
// forever and emptying it. Deleting forever queues the bytes, and the sweeper
// is woken once the transaction has committed.
#include "app/area_routes.hpp"
#include "files/file_items.hpp"
#include "files/file_records.hpp"
#include "files/files_area.hpp"
#include "http/paging.hpp"
#include "store/timestamp.hpp"

namespace morvantile::files {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Marks files and folders as trashed, lists and restores them, and deletes their rows for good. An
// item the user picked gets deleted_at with a null trashed_with, while what a folder takes along
// gets that folder's id, and the lists, restores and purges go by these two columns. restore_file
// and restore_folder put an item back under its old parent only while that parent is live. The
// purging handlers go through purge_files, which queues the stored bytes before the rows are gone.
void trash_file(store::AccountScope& scope, const std::string& id, const std::string& now) {
  // A file already in the trash ends in a 404 here, so trashing twice cannot move its deleted_at
  // or cut its tie to the folder it went with.
  live_file(scope, id);
  scope.exec("UPDATE files SET deleted_at = :now, trashed_with = NULL WHERE account_id = :account AND id = :id",
             {{"id", id}, {"now", now}});
}

// Trashes the folder as an entry of its own, then everything live below it as carried by it. The
// root and what it carries share one deleted_at.
void trash_folder(store::AccountScope& scope, const std::string& id, const std::string& now) {
  live_folder(scope, id);
  // Read before the loop marks anything, since only live folders are returned. A subfolder trashed
  // earlier is therefore not in the list and stays its own entry in the trash.
  auto below = live_descendants(scope, id);
  scope.exec("UPDATE file_folders SET deleted_at = :now, trashed_with = NULL WHERE account_id = :account AND id = :id",
             {{"id", id}, {"now", now}});
  // The root joins the list so that the loop also reaches the files lying directly in it.
  below.push_back(id);
  for (const auto& folder : below) {
    // The root must keep a null trashed_with. Carrying its own id would hide it from
    // list_trashed_folders, which shows only rows without one.
    if (folder != id)
      scope.exec("UPDATE file_folders SET deleted_at = :now, trashed_with = :root WHERE account_id = :account AND id = :id",
                 {{"id", folder}, {"root", id}, {"now", now}});
    // The deleted_at condition leaves files alone that were trashed before. If x was trashed first
    // and y goes with the folder, restoring the folder brings back y and leaves x in the trash.
    scope.exec(
        "UPDATE files SET deleted_at = :now, trashed_with = :root WHERE account_id = :account AND folder_id = :folder "
        "AND deleted_at IS NULL",
        {{"folder", folder}, {"root", id}, {"now", now}});
  }
}

// Finds a file anywhere in the trash, including one a folder took along, so such a file can be
// restored or purged by itself although the list does not show it.
store::Row trashed_file(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string("SELECT ") + file_columns +
                                 " FROM files f WHERE f.account_id = :account AND f.id = :id AND f.deleted_at IS NOT NULL",
                             {{"id", id}});
  if (!row) throw http::Problem::not_found("This file is not in the trash.");
  return *row;
}

store::Row trashed_folder(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string("SELECT ") + folder_columns +
                                 " FROM file_folders d WHERE d.account_id = :account AND d.id = :id AND d.deleted_at IS NOT NULL",
                             {{"id", id}});
  if (!row) throw http::Problem::not_found("This folder is not in the trash.");
  return *row;
}

// False for a null id too. The callers then write null over a parent that is already null, which
// changes nothing.
bool folder_is_live(store::AccountScope& scope, const std::optional<std::string>& id) {
  return id && scope.query_one("SELECT id FROM file_folders WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
                               {{"id", *id}});
}

// Back where it was, or at the top level when that folder is gone or trashed.
json restore_file(store::AccountScope& scope, const std::string& id) {
  auto row = trashed_file(scope, id);
  const bool keep_folder = folder_is_live(scope, row.optional_text("folder_id"));
  // Clearing trashed_with also cuts the tie to a folder that is still in the trash, so purging
  // that folder later no longer reaches this file.
  scope.exec(std::string("UPDATE files SET deleted_at = NULL, trashed_with = NULL") +
                 (keep_folder ? "" : ", folder_id = NULL") + " WHERE account_id = :account AND id = :id",
             {{"id", id}});
  return file_json(scope, live_file(scope, id));
}

// Brings back the folder and what carries its id. Only the root may need a new parent: the rows it
// carried keep their parent_id and folder_id, so the tree below it comes back in its old shape.
json restore_folder(store::AccountScope& scope, const std::string& id) {
  auto row = trashed_folder(scope, id);
  const bool keep_parent = folder_is_live(scope, row.optional_text("parent_id"));
  scope.exec(std::string("UPDATE file_folders SET deleted_at = NULL, trashed_with = NULL") +
                 (keep_parent ? "" : ", parent_id = NULL") + " WHERE account_id = :account AND id = :id",
             {{"id", id}});
  scope.exec("UPDATE file_folders SET deleted_at = NULL, trashed_with = NULL WHERE account_id = :account AND trashed_with = :id",
             {{"id", id}});
  scope.exec("UPDATE files SET deleted_at = NULL, trashed_with = NULL WHERE account_id = :account AND trashed_with = :id",
             {{"id", id}});
  // Has to follow the updates, because live_folder answers 404 for a folder that still has
  // deleted_at. Reading again also gives the answer the new parent.
  return folder_json(scope, live_folder(scope, id));
}

// The condition becomes part of the SQL text, so it must be a fixed string from the code, with
// values passed as params. The same condition serves both statements, so the keys queued belong to
// exactly the rows deleted.
void purge_files(store::AccountScope& scope, const std::string& where, store::Params params) {
  // The keys have to be read first, as they are lost with the rows.
  for (const auto& row : scope.query("SELECT blob_key FROM files WHERE account_id = :account AND " + where, params))
    queue_blob_removal(scope, row.optional_text("blob_key"));
  scope.exec("DELETE FROM files WHERE account_id = :account AND " + where, std::move(params));
}

void purge_folder(store::AccountScope& scope, const std::string& id) {
  // Stops with a 404 for a live folder, since the deletes below do not look at deleted_at.
  trashed_folder(scope, id);
  purge_files(scope, "trashed_with = :id", {{"id", id}});
  // The folder itself does not carry its own id, so it needs the second delete. Items trashed
  // separately from inside it match neither and stay in the trash.
  scope.exec("DELETE FROM file_folders WHERE account_id = :account AND trashed_with = :id", {{"id", id}});
  scope.exec("DELETE FROM file_folders WHERE account_id = :account AND id = :id", {{"id", id}});
}

Response delete_items(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto items = read_items(body);
  body.finish();
  // Taken once, so everything trashed by one request has the same deleted_at, and the id decides
  // the order among those entries in the lists.
  const auto now = store::now_text();
  for (const auto& item : items) {
    if (item.kind == ItemKind::file) {
      trash_file(scope, item.id, now);
    } else {
      trash_folder(scope, item.id, now);
    }
  }
  return Response::no_content();
}

Response restore_items(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto items = read_items(body);
  body.finish();
  // Folders first, so files that were in them go back into them.
  for (const auto& item : items)
    if (item.kind == ItemKind::folder) restore_folder(scope, item.id);
  // The query skips files that came back with a folder in the loop above. Without it, restore_file
  // would find them live and end the request with a 404.
  for (const auto& item : items)
    if (item.kind == ItemKind::file &&
        scope.query_one("SELECT id FROM files WHERE account_id = :account AND id = :id AND deleted_at IS NOT NULL",
                        {{"id", item.id}}))
      restore_file(scope, item.id);
  return Response::no_content();
}

Response list_trashed_files(Request& request, store::AccountScope& scope) {
  auto page = http::PageRequest::from(request);
  json items = json::array();
  for (const auto& row : scope.query(std::string("SELECT ") + file_columns +
                                         " FROM files f WHERE f.account_id = :account AND f.deleted_at IS NOT NULL "
                                         "AND f.trashed_with IS NULL" +
                                         page.after_clause({"f.deleted_at", "f.id"}, http::SortOrder::descending) +
                                         " ORDER BY f.deleted_at DESC, f.id DESC LIMIT :limit",
                                     page.params()))
    items.push_back(file_json(scope, row));
  // The paging key must hold the same values in the same order as the columns given to
  // after_clause, or the next page would start at the wrong place.
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["deletedAt"], item["id"]});
  }));
}

Response list_trashed_folders(Request& request, store::AccountScope& scope) {
  auto page = http::PageRequest::from(request);
  json items = json::array();
  for (const auto& row : scope.query(std::string("SELECT ") + folder_columns +
                                         " FROM file_folders d WHERE d.account_id = :account AND d.deleted_at IS NOT NULL "
                                         "AND d.trashed_with IS NULL" +
                                         page.after_clause({"d.deleted_at", "d.id"}, http::SortOrder::descending) +
                                         " ORDER BY d.deleted_at DESC, d.id DESC LIMIT :limit",
                                     page.params())) {
    auto item = folder_json(scope, row);
    // Counts what this folder carries at any depth, without the folder itself. A folder with one
    // subfolder and two files in each gives 4 files and 1 folder. A SELECT without FROM yields one
    // row, so counts is set even when both numbers are 0.
    auto counts = scope.query_one(
        "SELECT (SELECT COUNT(*) FROM files WHERE account_id = :account AND trashed_with = :id) AS files, "
        "(SELECT COUNT(*) FROM file_folders WHERE account_id = :account AND trashed_with = :id) AS folders",
        {{"id", row.text("id")}});
    item["fileCount"] = counts->integer("files");
    item["folderCount"] = counts->integer("folders");
    items.push_back(std::move(item));
  }
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["deletedAt"], item["id"]});
  }));
}

Response restore_one_file(Request& request, store::AccountScope& scope) {
  return Response::json(restore_file(scope, path_id(request, "fileId", file_not_found())));
}

Response restore_one_folder(Request& request, store::AccountScope& scope) {
  return Response::json(restore_folder(scope, path_id(request, "folderId", folder_not_found())));
}

Response purge_file(Request& request, store::AccountScope& scope) {
  const auto id = path_id(request, "fileId", file_not_found());
  // Needed because the condition passed to purge_files names only the id and would match a live
  // file as well.
  trashed_file(scope, id);
  purge_files(scope, "id = :id", {{"id", id}});
  return Response::no_content();
}

Response purge_one_folder(Request& request, store::AccountScope& scope) {
  purge_folder(scope, path_id(request, "folderId", folder_not_found()));
  return Response::no_content();
}

Response empty_trash(Request&, store::AccountScope& scope) {
  // Goes by deleted_at alone, so it takes picked and carried items together. An empty trash gives
  // the same answer.
  purge_files(scope, "deleted_at IS NOT NULL", {});
  // Children before parents is not needed: parent links are set to null.
  scope.exec("DELETE FROM file_folders WHERE account_id = :account AND deleted_at IS NOT NULL");
  return Response::no_content();
}

}  // namespace

void add_file_trash_routes(const std::shared_ptr<FilesArea>& area) {
  app::AreaRoutes routes(area->app);
  routes.write("POST", "/api/files/delete", delete_items);
  routes.write("POST", "/api/files/restore", restore_items);
  routes.read("GET", "/api/files/trash", list_trashed_files);
  routes.read("GET", "/api/files/folders/trash", list_trashed_folders);
  routes.write("POST", "/api/files/{fileId}/restore", restore_one_file);
  routes.write("POST", "/api/files/folders/{folderId}/restore", restore_one_folder);
  // These three delete rows with stored bytes, so they go through sweeping. The routes above only
  // change marks or read, and queue nothing.
  area->app.router.add("DELETE", "/api/files/{fileId}/purge", http::Access::signed_in, sweeping(area, purge_file));
  area->app.router.add("DELETE", "/api/files/folders/{folderId}/purge", http::Access::signed_in, sweeping(area, purge_one_folder));
  area->app.router.add("DELETE", "/api/files/trash", http::Access::signed_in, sweeping(area, empty_trash));
}

}  // namespace morvantile::files
