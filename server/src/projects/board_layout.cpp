/*
 * Computes the card order of one board in memory and turns it into the fewest row updates. load
 * fills the column lists and records in placed_ where each card stood; move and reshape change the
 * lists and column_of_ but leave placed_ alone. save then compares the lists with placed_, so it
 * is the step that makes earlier changes last.
 */
#include "projects/board_layout.hpp"

#include "store/timestamp.hpp"

#include <algorithm>

namespace morvantile::projects {

BoardLayout BoardLayout::load(store::AccountScope& scope, const std::string& project_id,
                              const std::vector<std::string>& statuses) {
  BoardLayout layout;
  layout.order_ = statuses;
  // Naming the key is enough to create an empty list, so a column without cards still answers
  // has_column and can be a target in move.
  for (const auto& status : statuses) layout.columns_[status];
  for (const auto& row : scope.query("SELECT id, status, position FROM project_items WHERE account_id = :account "
                                     "AND project_id = :project AND archived_at IS NULL ORDER BY position, id",
                                     {{"project", project_id}})) {
    const auto id = row.text("id");
    const auto status = row.text("status");
    layout.placed_[id] = Place{status, row.integer("position")};
    layout.column_of_[id] = status;
    // Cards whose column no longer exists are kept out of every column.
    if (auto column = layout.columns_.find(status); column != layout.columns_.end()) column->second.push_back(id);
  }
  return layout;
}

void BoardLayout::move(const std::string& item_id, const std::string& status, std::size_t index) {
  auto& from = columns_[column_of_.at(item_id)];
  // The card leaves before the insert, so the index counts places without it: in [A, B, C], moving
  // A to index 1 gives [B, A, C].
  from.erase(std::remove(from.begin(), from.end(), item_id), from.end());
  auto& to = columns_.at(status);
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(std::min(index, to.size())), item_id);
  column_of_[item_id] = status;
}

std::map<std::string, std::size_t> BoardLayout::reshape(const std::vector<std::string>& statuses,
                                                        const std::map<std::string, std::string>& renames) {
  // The new lists are built beside the old ones, so swapping two names works: with A to B and B to
  // A, each target takes its cards from the untouched old list.
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& status : statuses) next[status];
  std::map<std::string, std::size_t> orphaned;
  // Kept columns first, so their own cards stay ahead of those joining them.
  for (const auto& status : order_)
    if (!renames.count(status) && next.count(status)) next[status] = columns_[status];
  for (const auto& status : order_) {
    const auto& cards = columns_[status];
    if (auto rename = renames.find(status); rename != renames.end()) {
      // Every rename target must be among the new statuses, or at() throws; set_statuses checks
      // this beforehand.
      auto& target = next.at(rename->second);
      target.insert(target.end(), cards.begin(), cards.end());
      for (const auto& id : cards) column_of_[id] = rename->second;
    } else if (!next.count(status) && !cards.empty()) {
      orphaned[status] = cards.size();
    }
  }
  order_ = statuses;
  columns_ = std::move(next);
  return orphaned;
}

void BoardLayout::save(store::AccountScope& scope) const {
  for (const auto& [status, cards] : columns_)
    for (std::size_t index = 0; index < cards.size(); ++index) {
      // Compared by index, so gaps close too: cards loaded at 0, 1 and 5 become 0, 1 and 2, and
      // just the third is written.
      const auto& loaded = placed_.at(cards[index]);
      const auto position = static_cast<std::int64_t>(index);
      if (loaded.status == status && loaded.position == position) continue;
      scope.exec("UPDATE project_items SET status = :status, position = :position, updated_at = :now "
                 "WHERE account_id = :account AND id = :id",
                 {{"status", status}, {"position", position}, {"now", store::now_text()}, {"id", cards[index]}});
    }
}

}  // namespace morvantile::projects
