/*
 * Turns the `items` array of a request into typed entries with lower-case ids. Problems are
 * recorded on the body rather than thrown, so one reading reports every bad entry, and the
 * returned list is complete only if none was recorded. Ids are checked for form alone, and
 * duplicates are kept.
 */
#include "files/file_items.hpp"

#include "files/file_records.hpp"
#include "store/uuid.hpp"

namespace morvantile::files {

std::vector<Item> read_items(http::JsonBody& body) {
  std::vector<Item> items;
  auto list = body.array("items", http::Presence::required);
  if (!list) return items;
  if (list->empty()) {
    body.fail("items", "required", "Choose at least one file or folder.");
    return items;
  }
  if (list->size() > max_items) {
    body.fail("items", "too_many", "At most 1000 items at once.");
    return items;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const auto field = "items[" + std::to_string(i) + "]";
    // The order matters: the key and type tests run only on an object, and `entry["id"]` is read
    // only once the key is known to exist.
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() || !entry.contains("id") ||
        !entry["id"].is_string()) {
      body.fail(field, "invalid", "Each item has a kind (file or folder) and an id.");
      continue;
    }
    const auto kind = entry["kind"].get<std::string>();
    const auto id = name_key(entry["id"].get<std::string>());
    if ((kind != "file" && kind != "folder") || !store::is_uuid(id)) {
      body.fail(field, "invalid", "Each item has a kind (file or folder) and an id.");
      continue;
    }
    items.push_back({kind == "file" ? ItemKind::file : ItemKind::folder, id});
  }
  return items;
}

}  // namespace morvantile::files
