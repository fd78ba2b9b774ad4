/*
 * Reads and writes the rows behind notes, tags and folders, with queries bound to the account
 * through the scope. Note loading joins the row with its tags from tags_of_notes, and
 * set_note_tags rewrites those links in the order given. For folders, the caller takes the
 * account's lock, loads a FolderTree and then asks it about ancestors or descendants; the tree is
 * a snapshot and does not follow later writes. exec_for_ids applies one statement to a long list
 * of ids, such as the one descendants returns.
 */
#include "notes/note_records.hpp"

#include <algorithm>
#include <set>

#include "http/problem.hpp"
#include "notes/note_text.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::notes {

using nlohmann::json;

std::optional<json> load_live_note(store::AccountScope& scope, const std::string& note_id) {
  if (!store::is_uuid(note_id)) return std::nullopt;
  auto row = scope.query_one(
      "SELECT id, title, body, aliases, folder_id, version, created_at, updated_at FROM notes "
      "WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
      {{"id", note_id}});
  if (!row) return std::nullopt;
  auto tags = tags_of_notes(scope, "n.id = :id", {{"id", note_id}});
  json names = json::array(), colors = json::array();
  // An untagged note has no entry in the map; the subscript then adds an empty one, and both
  // arrays stay empty. Otherwise the colour at an index belongs to the name at that index, with
  // null for no colour.
  for (const auto& tag : tags[note_id]) {
    names.push_back(tag.name);
    colors.push_back(tag.color ? json(*tag.color) : json(nullptr));
  }
  return json{{"id", row->text("id")},
              {"title", row->text("title")},
              {"body", row->text("body")},
              {"tags", std::move(names)},
              {"tagColors", std::move(colors)},
              {"aliases", json::parse(row->text("aliases"))},
              {"folderId", or_null(row->optional_text("folder_id"))},
              {"version", row->integer("version")},
              {"createdAt", row->text("created_at")},
              {"updatedAt", row->text("updated_at")}};
}

std::map<std::string, std::vector<NoteTag>> tags_of_notes(store::AccountScope& scope, const std::string& condition,
                                                          const store::Params& params) {
  std::map<std::string, std::vector<NoteTag>> tags;
  // The condition becomes part of the SQL itself, so it must be fixed text, with its values passed
  // in the parameters.
  auto rows = scope.query(
      "SELECT l.note_id, t.name, t.color FROM note_tag_links l JOIN note_tags t ON t.id = l.tag_id "
      "JOIN notes n ON n.id = l.note_id WHERE n.account_id = :account AND " +
          condition + " ORDER BY l.note_id, l.position",
      params);
  for (const auto& row : rows) tags[row.text("note_id")].push_back({row.text("name"), row.optional_text("color")});
  return tags;
}

void set_note_tags(store::AccountScope& scope, const std::string& note_id, const std::vector<std::string>& names) {
  // Going through the notes table keeps another account's links untouched when the id is not this
  // account's.
  scope.exec(
      "DELETE FROM note_tag_links WHERE note_id IN (SELECT id FROM notes WHERE account_id = :account AND id = :id)",
      {{"id", note_id}});
  const auto now = store::now_text();
  for (std::size_t position = 0; position < names.size(); ++position) {
    const auto& name = names[position];
    // Saves adding one new name at once share the tag: the second insert
    // waits for the first and then does nothing.
    scope.exec(
        "INSERT INTO note_tags (id, account_id, name, color, created_at) VALUES (:id, :account, :name, NULL, :now) "
        "ON CONFLICT (account_id, name) DO NOTHING",
        {{"id", store::new_uuid()}, {"name", name}, {"now", now}});
    // The id has to be read back: when the tag already existed, the insert did nothing and the new
    // UUID was never stored.
    const auto tag_id =
        scope.query_one("SELECT id FROM note_tags WHERE account_id = :account AND name = :name", {{"name", name}})
            ->text("id");
    // Selecting from notes inserts no link when the note is not the account's. The position keeps
    // the caller's order, which tags_of_notes sorts by.
    scope.exec(
        "INSERT INTO note_tag_links (note_id, tag_id, position) SELECT id, :tag, :position FROM notes "
        "WHERE account_id = :account AND id = :id",
        {{"id", note_id}, {"tag", tag_id}, {"position", static_cast<std::int64_t>(position)}});
  }
}

json folder_json(const store::Row& row) {
  return {{"id", row.text("id")}, {"name", row.text("name")}, {"parentId", or_null(row.optional_text("parent_id"))}};
}

std::optional<store::Row> load_live_folder(store::AccountScope& scope, const std::string& folder_id) {
  if (!store::is_uuid(folder_id)) return std::nullopt;
  return scope.query_one(
      "SELECT id, name, parent_id FROM note_folders WHERE account_id = :account AND id = :id AND deleted_at IS NULL",
      {{"id", folder_id}});
}

http::Problem title_taken(const std::string& title) {
  return http::Problem::conflict("A note named “" + title + "” already exists.");
}

void check_title_free(store::AccountScope& scope, const std::string& title, const std::string& except_note_id) {
  // Empty titles may repeat, so there is nothing to look up.
  if (title.empty()) return;
  // `title <> ''` lets both engines answer from the index on live titles
  // instead of reading every note of the account.
  auto taken = scope.query_one(
      "SELECT id FROM notes WHERE account_id = :account AND deleted_at IS NULL "
      "AND title <> '' AND title = :title AND id <> :except",
      {{"title", title}, {"except", except_note_id}});
  if (taken) throw title_taken(title);
}

void lock_folder_tree(store::AccountScope& scope) {
  // The lock lasts until the transaction ends, so take it before reading the folders a decision
  // rests on, and write in the same transaction. Two accounts whose hashes collide merely wait for
  // each other.
  if (scope.engine() == store::Engine::postgresql)
    scope.query("SELECT pg_advisory_xact_lock(hashtext('note_folders:' || :account))");
}

FolderTree FolderTree::load(store::AccountScope& scope) {
  FolderTree tree;
  for (const auto& row :
       scope.query("SELECT id, parent_id FROM note_folders WHERE account_id = :account AND deleted_at IS NULL")) {
    auto parent = row.optional_text("parent_id");
    // The child entry copies the parent id before the next line moves it away. Top-level folders
    // get no entry here, but do get one in the parent map, which is what contains looks at.
    if (parent) tree.children_.emplace(*parent, row.text("id"));
    tree.parents_.emplace(row.text("id"), std::move(parent));
  }
  return tree;
}

std::vector<std::string> FolderTree::descendants(const std::string& id) const {
  std::vector<std::string> found;
  // Starting with the folder itself marked as seen keeps it out of the result and ends the walk
  // even if the rows form a loop. Parents come before their children: with b and c under a, and d
  // under b, the answer for a is b, c, d.
  std::set<std::string> seen{id};
  std::vector<std::string> pending{id};
  while (!pending.empty()) {
    const auto at = std::move(pending.back());
    pending.pop_back();
    auto [first, last] = children_.equal_range(at);
    for (auto child = first; child != last; ++child)
      if (seen.insert(child->second).second) found.push_back(child->second), pending.push_back(child->second);
  }
  return found;
}

// The SQL must contain `:ids`, and only its first occurrence is replaced. 1,200 ids run as three
// statements of 500, 500 and 200; an empty list runs none and answers 0. Slices are separate
// statements, so the caller's transaction is what makes them one change.
std::int64_t exec_for_ids(store::AccountScope& scope, const std::string& sql, const std::vector<std::string>& ids,
                          const store::Params& params) {
  constexpr std::size_t slice = 500;
  const auto marker = sql.find(":ids");
  std::int64_t changed = 0;
  for (std::size_t start = 0; start < ids.size(); start += slice) {
    store::Params bound = params;
    std::string list;
    for (std::size_t i = start; i < std::min(ids.size(), start + slice); ++i) {
      // Numbering restarts in each slice, giving `:id_0, :id_1` and so on; the caller's own
      // parameters must not use these names.
      const auto name = "id_" + std::to_string(i - start);
      list += (list.empty() ? ":" : ", :") + name;
      bound.emplace_back(name, ids[i]);
    }
    changed += scope.exec(sql.substr(0, marker) + list + sql.substr(marker + 4), bound);
  }
  return changed;
}

// Climbs from the folder towards the top level and compares before looking up the parent, so a
// folder is within itself. The walk ends at a top-level folder, at a parent that is not live, or
// at an id met before.
bool FolderTree::is_within(const std::string& id, const std::string& ancestor) const {
  std::set<std::string> seen;
  for (std::optional<std::string> at = id; at && seen.insert(*at).second;) {
    if (*at == ancestor) return true;
    auto found = parents_.find(*at);
    if (found == parents_.end()) return false;
    at = found->second;
  }
  return false;
}

}  // namespace morvantile::notes
