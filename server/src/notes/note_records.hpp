#pragma once
// Reading and writing note, folder and tag rows inside one transaction, as
// the routes answer them.
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvantile::notes {

// A nullable text as JSON: the string, or null.
inline nlohmann::json or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// The full note (`id`, `title`, `body`, `tags`, `tagColors`, `aliases`,
// `folderId`, `version`, `createdAt`, `updatedAt`); nothing for a note that
// is missing, another account's or in the trash.
std::optional<nlohmann::json> load_live_note(store::AccountScope& scope, const std::string& note_id);

// Tag names and colours of notes, in each note's order, for the notes the
// condition selects (a condition on `n`, the notes table).
struct NoteTag {
  std::string name;
  std::optional<std::string> color;
};
std::map<std::string, std::vector<NoteTag>> tags_of_notes(store::AccountScope& scope, const std::string& condition,
                                                          const store::Params& params = {});

// Replaces a note's tags by the given normalised names, creating tags that do
// not exist yet.
void set_note_tags(store::AccountScope& scope, const std::string& note_id, const std::vector<std::string>& names);

// `{id, name, parentId}`.
nlohmann::json folder_json(const store::Row& row);
std::optional<store::Row> load_live_folder(store::AccountScope& scope, const std::string& folder_id);

// Throws `conflict` when another live note of the folder has this title.
// Empty titles ("Untitled") may repeat.
void check_title_free(store::AccountScope& scope, const std::optional<std::string>& folder_id,
                      const std::string& title, const std::string& except_note_id = "");

// The live folders of the account as child -> parent, for depth and cycle checks.
class FolderTree {
 public:
  static FolderTree load(store::AccountScope& scope);
  bool contains(const std::string& id) const { return parents_.count(id) > 0; }
  // 1 for a top-level folder.
  std::size_t depth(const std::string& id) const;
  // Levels below the folder, counting itself (1 for a folder without subfolders).
  std::size_t height(const std::string& id) const;
  bool is_within(const std::string& id, const std::string& ancestor) const;  // itself counts

 private:
  std::map<std::string, std::optional<std::string>> parents_;
  std::multimap<std::string, std::string> children_;
};

}  // namespace morvantile::notes
