#pragma once
// Reading and writing note, folder and tag rows inside one transaction, as
// the routes answer them.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http/json_nullable.hpp"
#include "http/problem.hpp"
#include "store/account_scope.hpp"
#include "store/store_error.hpp"

namespace morvantile::notes {

using http::or_null;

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

// The answer to a title another live note of the account already has.
http::Problem title_taken(const std::string& title);

// Throws `conflict` when another live note of the account has this title.
// Empty titles ("Untitled") may repeat.
void check_title_free(store::AccountScope& scope, const std::string& title, const std::string& except_note_id = "");

// Runs a write that may give a note a title; a unique violation (the index on
// live titles, when two writes race) answers `conflict` for that title.
template <class F>
auto unless_title_taken(const std::string& title, F&& write) {
  try {
    return write();
  } catch (const store::StoreError& error) {
    if (error.kind() != store::StoreError::Kind::unique_violation) throw;
    throw title_taken(title);
  }
}

// Makes the folder writes of one account take turns, so two moves that each
// look fine alone cannot together close a loop. SQLite writers already do.
void lock_folder_tree(store::AccountScope& scope);

// The live folders of the account, for cycle checks and for reaching every
// folder below one. Walks are loops over maps, never recursion, so a chain of
// any depth costs no stack and one pass.
class FolderTree {
 public:
  static FolderTree load(store::AccountScope& scope);
  bool contains(const std::string& id) const { return parents_.count(id) > 0; }
  bool is_within(const std::string& id, const std::string& ancestor) const;  // itself counts
  // The live folders below the folder, at any depth (not the folder itself).
  std::vector<std::string> descendants(const std::string& id) const;

 private:
  std::map<std::string, std::optional<std::string>> parents_;
  std::multimap<std::string, std::string> children_;
};

// Runs `sql` once per slice of `ids`, with `:ids` replaced by that slice's
// placeholders, so a list of any length stays within the engines' limits on
// statement parameters. Answers the rows changed in all.
std::int64_t exec_for_ids(store::AccountScope& scope, const std::string& sql, const std::vector<std::string>& ids,
                          const store::Params& params = {});

}  // namespace morvantile::notes
