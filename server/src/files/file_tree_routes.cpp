// The tree: listing a folder (folders first, sorted by name, time or size),
// searching every folder, the expanded first pages, the folders list,
// creating and renaming folders, renaming files and moving items.
#include "app/area_routes.hpp"
#include "files/file_items.hpp"
#include "files/files_area.hpp"
#include "files/file_records.hpp"
#include "http/paging.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::files {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Lists, searches and changes the live folder tree. read_listing turns the query parameters into a
// ListingQuery, and list_page runs it as one paged query over folders and files together;
// list_expanded calls list_page again with the next folder in the same query. The changing
// handlers read the body, call finish, check the ids against live records and only then write.
// Sorting and searching by name use name_key, so each write of a name must write its key too.
struct ListingQuery {
  // Without a value the listing is of the top level.
  std::optional<std::string> folder_id;
  // Already trimmed and in lower case, to match name_key. When not empty, it takes the place of
  // the folder condition.
  std::string q;
  std::string sort = "name";
  bool descending = false;
  http::PageRequest page;
};

// For " a b " start is 1 and the last character kept is at 3, so 3 characters are taken: "a b".
// Blank text has to return early, because substr throws when it starts at npos.
std::string trimmed(const std::string& text) {
  auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// A bad folder id ends in a 404 at once, while errors in sort and direction are gathered and
// answered together.
ListingQuery read_listing(const Request& request) {
  ListingQuery query;
  std::vector<http::FieldError> errors;
  // An empty folderId counts as none, which means the top level.
  if (auto folder = request.query_param("folderId"); folder && !folder->empty()) {
    auto id = name_key(*folder);
    if (!store::is_uuid(id)) throw folder_not_found();
    query.folder_id = id;
  }
  query.q = name_key(trimmed(request.query_param("q").value_or("")));
  query.sort = request.query_param("sort").value_or("name");
  // list_page puts this value into the SQL as a column name, so nothing but these three may pass.
  // A new sort needs a column of that name in both halves of the union.
  if (query.sort != "name" && query.sort != "updated_at" && query.sort != "size")
    errors.push_back({"sort", "invalid", "Sort by name, updated_at or size."});
  auto direction = request.query_param("direction").value_or("asc");
  if (direction != "asc" && direction != "desc")
    errors.push_back({"direction", "invalid", "The direction is asc or desc."});
  query.descending = direction == "desc";
  if (!errors.empty()) throw http::Problem::invalid(errors);
  query.page = http::PageRequest::from(request);
  // Has to come after the page is read from the request, which would otherwise replace it.
  if (!request.query_param("limit")) query.page.limit = http::max_page_limit;
  return query;
}

// Matches the text anywhere in a name. The characters LIKE treats as wildcards, and the escape
// character itself, get a "!" in front: "50%_a" becomes "%50!%!_a%". The queries must name the
// same character in their ESCAPE.
std::string like_pattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '!') pattern += '!';
    pattern += c;
  }
  return pattern + "%";
}

// One page of folders then files. Ranks keep folders first in either
// direction; the sort column of folders for `size` is 0, so they go by id.
json list_page(store::AccountScope& scope, const ListingQuery& query) {
  // Applies to a search as well, so a folder that is not live gives a 404 even though the search
  // does not look at the folder.
  if (query.folder_id) live_folder(scope, *query.folder_id);
  // One direction applies to every sort column, the rank included. Ascending puts folders (0)
  // before files (1); descending puts 1 first, so folders take the 1.
  const std::string folder_rank = query.descending ? "1" : "0";
  const std::string file_rank = query.descending ? "0" : "1";
  const std::string column = query.sort == "name" ? "name_key" : query.sort;
  store::Params params;
  std::string folder_where = "d.account_id = :account AND d.deleted_at IS NULL";
  std::string file_where = "f.account_id = :account AND f.deleted_at IS NULL AND f.status = 'ready'";
  if (!query.q.empty()) {
    folder_where += " AND d.name_key LIKE :pattern ESCAPE '!'";
    file_where += " AND f.name_key LIKE :pattern ESCAPE '!'";
    params.emplace_back("pattern", like_pattern(query.q));
  } else if (query.folder_id) {
    folder_where += " AND d.parent_id = :folder";
    file_where += " AND f.folder_id = :folder";
    params.emplace_back("folder", *query.folder_id);
  } else {
    // A comparison with = never matches null in SQL, so the top level needs its own condition.
    folder_where += " AND d.parent_id IS NULL";
    file_where += " AND f.folder_id IS NULL";
  }
  const auto order = query.descending ? http::SortOrder::descending : http::SortOrder::ascending;
  const std::string direction = query.descending ? " DESC" : "";
  // Equal sizes and times (every folder has size 0) go by name, then id.
  std::vector<std::string> sort_columns{"kind_rank", column};
  // Left out when it is already the sort column, so the columns and the key built below have the
  // same length.
  if (column != "name_key") sort_columns.push_back("name_key");
  sort_columns.push_back("id");
  std::string order_by;
  for (const auto& c : sort_columns) order_by += (order_by.empty() ? "" : ", ") + c + direction;
  // UNION ALL pairs columns by position, so both halves must list them in the same order. The
  // outer SELECT makes kind_rank usable in conditions, and "1 = 1" gives after_clause something to
  // add its condition to.
  const std::string sql =
      "SELECT * FROM (SELECT " + folder_rank + " AS kind_rank, d.id, d.name_key, d.updated_at, 0 AS size FROM file_folders d WHERE " +
      folder_where + " UNION ALL SELECT " + file_rank + " AS kind_rank, f.id, f.name_key, f.updated_at, f.size FROM files f WHERE " +
      file_where + ") items WHERE 1 = 1" + query.page.after_clause(sort_columns, order) + " ORDER BY " + order_by +
      " LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, query.page.params(params))) {
    const bool folder = std::to_string(row.integer("kind_rank")) == folder_rank;
    // The union carries only what sorting needs, so the full record is read again by id.
    json item = folder ? folder_json(scope, live_folder(scope, row.text("id"))) : file_json(scope, live_file(scope, row.text("id")));
    json sort_value = query.sort == "size" ? json(row.integer("size")) : json(row.text(column));
    // Must follow sort_columns exactly, as the next page continues from these values. Sorted by
    // size, a folder gives [rank, 0, name_key, id]; sorted by name, [rank, name_key, id].
    json key = json::array({row.integer("kind_rank"), sort_value});
    if (column != "name_key") key.push_back(row.text("name_key"));
    key.push_back(row.text("id"));
    item["_key"] = std::move(key);
    items.push_back(std::move(item));
  }
  // The key travels inside the item only until the page has taken its cursor from it, and is
  // removed before the answer goes out.
  auto answer = query.page.answer(std::move(items), [](const json& item) { return item["_key"]; });
  for (auto& item : answer["items"]) item.erase("_key");
  return answer;
}

Response list_files(Request& request, store::AccountScope& scope) {
  return Response::json(list_page(scope, read_listing(request)));
}

// The asked folder's first page, then down a chain of single subfolders
// (at most 8 levels), so opening such a chain takes one request.
Response list_expanded(Request& request, store::AccountScope& scope) {
  auto query = read_listing(request);
  // A search ignores the folder, so with a text left in place each level would give the same
  // result.
  query.q.clear();
  json pages = json::array();
  // Level 0 is the asked folder, so there are at most nine pages.
  for (int level = 0; level <= 8; ++level) {
    auto page = list_page(scope, query);
    pages.push_back({{"folderId", query.folder_id ? json(*query.folder_id) : json()}, {"page", page}});
    std::optional<std::string> only;
    int folders = 0;
    for (const auto& item : page["items"])
      if (item["kind"] == "folder") {
        ++folders;
        only = item["id"].get<std::string>();
      }
    // Stops at a folder with no subfolder or with several; files beside a single subfolder do not
    // matter. If A holds B and two files, and B is empty, the answer has the pages of A and B.
    if (folders != 1) break;
    query.folder_id = only;
  }
  return Response::json(pages);
}

// A flat list of the live folders, without files. It is sorted by id, so a folder can come on an
// earlier page than its parent.
Response list_folders(Request& request, store::AccountScope& scope) {
  auto page = http::PageRequest::from(request);
  if (!request.query_param("limit")) page.limit = http::max_page_limit;
  json items = json::array();
  for (const auto& row : scope.query("SELECT id, name, parent_id FROM file_folders WHERE account_id = :account "
                                     "AND deleted_at IS NULL" +
                                         page.after_clause({"id"}, http::SortOrder::ascending) + " ORDER BY id LIMIT :limit",
                                     page.params()))
    items.push_back({{"id", row.text("id")},
                     {"name", row.text("name")},
                     {"parentId", row.is_null("parent_id") ? json() : json(row.text("parent_id"))}});
  return Response::json(page.answer(std::move(items), [](const json& item) { return json::array({item["id"]}); }));
}

// Returns nothing both for the top level and after a recorded error. Callers must call finish
// before they take the missing value to mean the top level.
std::optional<std::string> read_parent(http::JsonBody& body, const char* field) {
  if (!body.has(field) || body.is_null(field)) return std::nullopt;
  auto text = body.string(field);
  if (!text) return std::nullopt;
  auto id = name_key(*text);
  if (!store::is_uuid(id)) {
    body.fail(field, "invalid", "This folder does not exist.");
    return std::nullopt;
  }
  return id;
}

Response create_folder(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto name = read_name(body, "name", http::Presence::required);
  auto parent = read_parent(body, "parentId");
  body.finish();
  // The foreign key only asks that the folder row exists. It would accept a trashed folder or one
  // of another account.
  if (parent) live_folder(scope, *parent);
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  scope.exec(
      "INSERT INTO file_folders (id, account_id, parent_id, name, name_key, created_at, updated_at) "
      "VALUES (:id, :account, :parent, :name, :key, :now, :now)",
      {{"id", id}, {"parent", parent}, {"name", *name}, {"key", name_key(*name)}, {"now", now}});
  return Response::json(folder_json(scope, live_folder(scope, id)), 201);
}

Response rename_folder(Request& request, store::AccountScope& scope) {
  const auto id = path_id(request, "folderId", folder_not_found());
  http::JsonBody body(request);
  auto name = read_name(body, "name", http::Presence::required);
  body.finish();
  // The update has no condition on deleted_at, so this check is what keeps a trashed folder from
  // being renamed.
  live_folder(scope, id);
  scope.exec("UPDATE file_folders SET name = :name, name_key = :key, updated_at = :now WHERE account_id = :account AND id = :id",
             {{"id", id}, {"name", *name}, {"key", name_key(*name)}, {"now", store::now_text()}});
  return Response::json(folder_json(scope, live_folder(scope, id)));
}

// Changes the row only; blob_key and the stored bytes stay as they are.
Response rename_file(Request& request, store::AccountScope& scope) {
  const auto id = path_id(request, "fileId", file_not_found());
  http::JsonBody body(request);
  auto name = read_name(body, "name", http::Presence::required);
  body.finish();
  live_file(scope, id);
  scope.exec("UPDATE files SET name = :name, name_key = :key, updated_at = :now WHERE account_id = :account AND id = :id",
             {{"id", id}, {"name", *name}, {"key", name_key(*name)}, {"now", store::now_text()}});
  return Response::json(file_json(scope, live_file(scope, id)));
}

Response move_items(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto items = read_items(body);
  auto target = read_parent(body, "folderId");
  body.finish();
  if (target) live_folder(scope, *target);
  const auto now = store::now_text();
  for (const auto& item : items) {
    if (item.kind == ItemKind::folder) {
      live_folder(scope, item.id);
      // A move to the top level cannot form a loop, so it needs no check. If A holds B and B holds
      // C, moving A into C finds C below A and is refused; otherwise the three would hang in a
      // ring that no walk from the top level reaches.
      if (target) {
        auto below = live_descendants(scope, item.id);
        if (*target == item.id || std::find(below.begin(), below.end(), *target) != below.end())
          throw http::Problem::conflict("A folder cannot go into itself or one of its subfolders.");
      }
      scope.exec("UPDATE file_folders SET parent_id = :target, updated_at = :now WHERE account_id = :account AND id = :id",
                 {{"id", item.id}, {"target", target}, {"now", now}});
    } else {
      live_file(scope, item.id);
      scope.exec("UPDATE files SET folder_id = :target, updated_at = :now WHERE account_id = :account AND id = :id",
                 {{"id", item.id}, {"target", target}, {"now", now}});
    }
  }
  return Response::no_content();
}

}  // namespace

// None of these handlers deletes rows or queues bytes, so none needs sweeping.
void add_file_tree_routes(const std::shared_ptr<FilesArea>& area) {
  app::AreaRoutes routes(area->app);
  routes.read("GET", "/api/files", list_files);
  routes.read("GET", "/api/files/expanded", list_expanded);
  routes.read("GET", "/api/files/folders", list_folders);
  routes.write("POST", "/api/files/folders", create_folder);
  routes.write("PATCH", "/api/files/folders/{folderId}", rename_folder);
  routes.write("PATCH", "/api/files/{fileId}", rename_file);
  routes.write("POST", "/api/files/move", move_items);
}

}  // namespace morvantile::files
