#include "store/manual_order.hpp"

#include <algorithm>
#include <vector>

namespace morvantile::store {

void move_to_index(AccountScope& scope, const std::string& table, const std::string& id, std::int64_t index) {
  struct Entry {
    std::string id;
    bool archived;
    std::int64_t position;
  };
  std::vector<Entry> all;
  std::optional<Entry> moved;
  for (const auto& row : scope.query("SELECT id, archived_at, position FROM " + table +
                                     " WHERE account_id = :account ORDER BY position, id")) {
    Entry entry{row.text("id"), !row.is_null("archived_at"), row.integer("position")};
    if (entry.id == id)
      moved = entry;
    else
      all.push_back(std::move(entry));
  }
  if (!moved) return;
  auto at = all.end();
  std::int64_t live_seen = 0;
  for (auto it = all.begin(); it != all.end(); ++it)
    if (!it->archived && live_seen++ == index) {
      at = it;
      break;
    }
  if (at == all.end()) {
    auto last_live = std::find_if(all.rbegin(), all.rend(), [](const Entry& e) { return !e.archived; });
    at = last_live == all.rend() ? all.begin() : last_live.base();
  }
  moved->position = -1;
  all.insert(at, *moved);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].position != static_cast<std::int64_t>(i))
      scope.exec("UPDATE " + table + " SET position = :position WHERE account_id = :account AND id = :id",
                 {{"position", static_cast<std::int64_t>(i)}, {"id", all[i].id}});
}

}  // namespace morvantile::store
