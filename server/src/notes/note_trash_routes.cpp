// The notes trash as a whole: notes trashed on their own, and emptying the
// trash of notes and folders.
#include "app/area_routes.hpp"
#include "http/paging.hpp"
#include "notes/note_records.hpp"
#include "notes/note_routes.hpp"

namespace morvantile::notes {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Notes that went to the trash with a folder have `trashed_with` set and are left out. The id
// breaks ties between notes with the same `deleted_at`, so a page ending among them resumes at the
// next lower id.
Response trashed_notes(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  auto rows = scope.query(
      "SELECT n.id, n.title, n.deleted_at, f.name AS folder_name FROM notes n "
      "LEFT JOIN note_folders f ON f.id = n.folder_id "
      "WHERE n.account_id = :account AND n.deleted_at IS NOT NULL AND n.trashed_with IS NULL" +
          page.after_clause({"n.deleted_at", "n.id"}, http::SortOrder::descending) +
          " ORDER BY n.deleted_at DESC, n.id DESC LIMIT :limit",
      page.params());
  json items = json::array();
  for (const auto& row : rows) {
    json item{{"id", row.text("id")}, {"title", row.text("title")}, {"deletedAt", row.text("deleted_at")}};
    // The LEFT JOIN keeps notes without a folder; their items carry no `folderName` at all, not a
    // null.
    if (auto folder = row.optional_text("folder_name")) item["folderName"] = *folder;
    items.push_back(std::move(item));
  }
  // The cursor values must stay in the order of the after clause's columns.
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["deletedAt"], item["id"]});
  }));
}

// Filters on `deleted_at` alone, so what a folder took along goes too. With the notes deleted
// first, removing the folders need not set `folder_id` to NULL on trashed notes.
Response empty_trash(Request&, store::AccountScope& scope) {
  scope.exec("DELETE FROM notes WHERE account_id = :account AND deleted_at IS NOT NULL");
  scope.exec("DELETE FROM note_folders WHERE account_id = :account AND deleted_at IS NOT NULL");
  return Response::no_content();
}

}  // namespace

void add_note_trash_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/notes/trash", trashed_notes);
  routes.write("DELETE", "/api/notes/trash", empty_trash);
}

}  // namespace morvantile::notes
