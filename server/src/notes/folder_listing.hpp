#pragma once
// One page of a folder's listing: its subfolders and notes, sorted by the
// tree order the page asks for, with folders first when asked.
#include "http/paging.hpp"
#include "http/request.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace morvantile::notes {

enum class TreeOrder { name_asc, name_desc, modified_desc, modified_asc, created_desc, created_asc };

struct ListingParams {
  std::optional<std::string> folder_id;  // nothing: the top level
  TreeOrder order = TreeOrder::name_asc;
  bool folders_first = true;
  http::PageRequest page;

  // Reads `folderId`, `order`, `foldersFirst`, `limit` and `cursor`; field
  // errors for values it does not know.
  static ListingParams from(const http::Request& request);
};

// `{items, nextCursor}`; items are `{kind: "folder", id, name, parentId}` or
// `{kind: "note", id, title, folderId}`.
nlohmann::json list_folder(store::AccountScope& scope, const ListingParams& params);

}  // namespace morvantile::notes
