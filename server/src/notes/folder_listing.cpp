#include "notes/folder_listing.hpp"

#include "http/problem.hpp"
#include "notes/note_records.hpp"
#include "notes/note_text.hpp"
#include "store/uuid.hpp"

#include <map>

namespace morvantile::notes {

using nlohmann::json;

namespace {

const std::map<std::string, TreeOrder> order_names = {
    {"name_asc", TreeOrder::name_asc},         {"name_desc", TreeOrder::name_desc},
    {"modified_desc", TreeOrder::modified_desc}, {"modified_asc", TreeOrder::modified_asc},
    {"created_desc", TreeOrder::created_desc},   {"created_asc", TreeOrder::created_asc}};

bool descending(TreeOrder order) {
  return order == TreeOrder::name_desc || order == TreeOrder::modified_desc || order == TreeOrder::created_desc;
}

}  // namespace

ListingParams ListingParams::from(const http::Request& request) {
  ListingParams params;
  std::vector<http::FieldError> errors;
  if (auto folder = request.query_param("folderId"); folder && !folder->empty()) {
    if (store::is_uuid(*folder)) params.folder_id = lower_case(*folder);
    else errors.push_back({"folderId", "not_found", "This folder does not exist or is in the trash."});
  }
  if (auto order = request.query_param("order"); order && !order->empty()) {
    auto known = order_names.find(*order);
    if (known != order_names.end()) params.order = known->second;
    else errors.push_back({"order", "invalid", "Choose one of name_asc, name_desc, modified_desc, modified_asc, "
                                               "created_desc or created_asc."});
  }
  if (auto first = request.query_param("foldersFirst"); first && !first->empty()) {
    if (*first == "true") params.folders_first = true;
    else if (*first == "false") params.folders_first = false;
    else errors.push_back({"foldersFirst", "invalid", "This is true or false."});
  }
  try {
    params.page = http::PageRequest::from(request);
  } catch (const http::Problem& problem) {
    errors.insert(errors.end(), problem.errors().begin(), problem.errors().end());
  }
  if (!errors.empty()) throw http::Problem::invalid(std::move(errors));
  return params;
}

// Folders and notes are one sorted sequence: a keyset over (rank, key, id),
// where rank puts folders first (or is the same for both) and key is the
// lower-cased name or a time. Names compare byte-wise on both engines.
json list_folder(store::AccountScope& scope, const ListingParams& params) {
  const bool desc = descending(params.order);
  const std::string rank_folder = !params.folders_first ? "0" : desc ? "1" : "0";
  const std::string rank_note = !params.folders_first ? "0" : desc ? "0" : "1";
  std::string key_folder, key_note;
  switch (params.order) {
    case TreeOrder::name_asc:
    case TreeOrder::name_desc:
      key_folder = "name_key", key_note = "title_key";
      break;
    case TreeOrder::modified_desc:
    case TreeOrder::modified_asc:
      key_folder = key_note = "updated_at";
      break;
    case TreeOrder::created_desc:
    case TreeOrder::created_asc:
      key_folder = key_note = "created_at";
      break;
  }
  const std::string collate = scope.engine() == store::Engine::postgresql ? " COLLATE \"C\"" : "";
  const std::string in_folder_f = params.folder_id ? "parent_id = :folder" : "parent_id IS NULL";
  const std::string in_folder_n = params.folder_id ? "folder_id = :folder" : "folder_id IS NULL";
  const std::string direction = desc ? " DESC" : "";
  std::string sql =
      "SELECT kind, id, label, parent, rank, sort_key FROM ("
      "SELECT 'folder' AS kind, id, name AS label, parent_id AS parent, " + rank_folder + " AS rank, " + key_folder +
      " AS sort_key FROM note_folders WHERE account_id = :account AND deleted_at IS NULL AND " + in_folder_f +
      " UNION ALL "
      "SELECT 'note' AS kind, id, title AS label, folder_id AS parent, " + rank_note + " AS rank, " + key_note +
      " AS sort_key FROM notes WHERE account_id = :account AND deleted_at IS NULL AND " + in_folder_n +
      ") listing WHERE 1 = 1" +
      params.page.after_clause({"rank", "sort_key" + collate, "id"},
                               desc ? http::SortOrder::descending : http::SortOrder::ascending) +
      " ORDER BY rank" + direction + ", sort_key" + collate + direction + ", id" + direction + " LIMIT :limit";
  store::Params extra;
  if (params.folder_id) extra.emplace_back("folder", *params.folder_id);
  json items = json::array();
  for (const auto& row : scope.query(sql, params.page.params(extra))) {
    json item = row.text("kind") == "folder"
                    ? json{{"kind", "folder"}, {"id", row.text("id")}, {"name", row.text("label")},
                           {"parentId", or_null(row.optional_text("parent"))}}
                    : json{{"kind", "note"}, {"id", row.text("id")}, {"title", row.text("label")},
                           {"folderId", or_null(row.optional_text("parent"))}};
    item["\x01key"] = json::array({row.integer("rank"), row.text("sort_key"), row.text("id")});
    items.push_back(std::move(item));
  }
  auto page = params.page.answer(std::move(items), [](const json& item) { return item["\x01key"]; });
  for (auto& item : page["items"]) item.erase("\x01key");
  return page;
}

}  // namespace morvantile::notes
