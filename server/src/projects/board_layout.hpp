#pragma once
// The order of a board's live cards: one list of card ids per column, in
// column order. Moves and column changes are worked out here, in memory, and
// only the cards whose column or place changed are written back.
#include "store/account_scope.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvantile::projects {

class BoardLayout {
 public:
  // The live cards of a project, each column sorted by position (then id).
  static BoardLayout load(store::AccountScope& scope, const std::string& project_id,
                          const std::vector<std::string>& statuses);

  bool has_column(const std::string& status) const { return columns_.count(status) > 0; }
  bool has_card(const std::string& item_id) const { return placed_.count(item_id) > 0; }
  std::size_t column_size(const std::string& status) const { return columns_.at(status).size(); }

  // Takes the card out of its column and puts it at `index` of `status`; an
  // index past the end (a layout the client saw before other changes) puts
  // it last. The column must exist and the card be on the board.
  void move(const std::string& item_id, const std::string& status, std::size_t index);

  // Changes the columns: cards of a renamed column join the end of the new
  // name's column in their order. Answers the columns that keep live cards
  // but are neither kept nor renamed, with their card counts.
  std::map<std::string, std::size_t> reshape(const std::vector<std::string>& statuses,
                                             const std::map<std::string, std::string>& renames);

  // Writes `status` and `position` (the index in its column) of every card
  // whose column or place differs from what was loaded.
  void save(store::AccountScope& scope) const;

 private:
  struct Place {
    std::string status;
    std::int64_t position;
  };

  std::vector<std::string> order_;                        // column names in board order
  std::map<std::string, std::vector<std::string>> columns_;  // column -> card ids
  std::map<std::string, Place> placed_;                   // card -> where it was loaded
  std::map<std::string, std::string> column_of_;          // card -> current column
};

}  // namespace morvantile::projects
