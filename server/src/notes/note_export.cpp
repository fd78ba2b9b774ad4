// Notes in the account export: one Markdown file per note in folders named
// like the tree ("notes/Projects/Plan.md"), and the trash beside it in
// "notes-trash/". Each file starts with a front matter of its id, title,
// tags, aliases and times. Names are made safe for any file system.
#include "exports/export_registry.hpp"
#include "notes/note_records.hpp"
#include "notes/note_text.hpp"

#include <map>
#include <set>
#include <vector>

namespace morvantile::notes {

namespace {

using nlohmann::json;

constexpr std::size_t max_name_bytes = 120;

// One path segment: no separators, reserved or control characters, no
// leading dot (hidden files, "..") and no trailing dot or space.
std::string safe_segment(const std::string& name, const char* fallback) {
  std::string out;
  for (char c : trim_white_space(name)) {
    const auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 || byte == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) ? '_' : c;
  }
  if (out.size() > max_name_bytes) {
    std::size_t cut = max_name_bytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  if (!out.empty() && out.front() == '.') out.insert(0, "_");
  return out.empty() ? fallback : out;
}

// Hands out names that differ from every other name in the same archive
// folder, also on file systems that ignore case: "Plan", "Plan (2)", ...
// An archive folder is known by a key: a note folder's id, or a root name.
class NameBook {
 public:
  std::string claim(const std::string& folder_key, const std::string& stem, const std::string& extension) {
    for (int n = 1;; ++n) {
      std::string name = stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + extension;
      if (used_.insert(folder_key + "/" + lower_case(name)).second) return name;
    }
  }

 private:
  std::set<std::string> used_;
};

struct Folder {
  std::string name;
  std::optional<std::string> parent;
  bool trashed = false;
  std::optional<std::string> trashed_with;
};

// The archive's own folders.
const std::string live_root = "notes";
const std::string trash_root = "notes-trash";

// Longest folder path in the archive; a folder deeper than that starts again
// at its root, so every file stays within the path limits of file systems.
constexpr std::size_t max_folder_path_bytes = 3000;

// Where each note folder lands in the archive, e.g. "notes/Projects/2026".
// A folder is placed the first time a note needs it. Chains of folders are
// walked in loops, so a deep tree costs no stack, and a loop in broken data
// ends at a root.
class FolderPaths {
 public:
  FolderPaths(std::map<std::string, Folder> folders, NameBook& names) : folders_(std::move(folders)), names_(names) {}

  bool contains(const std::string& id) const { return folders_.count(id) > 0; }
  bool trashed(const std::string& id) const { return folders_.at(id).trashed; }

  // The path of an archive folder key: a root as it is, or a note folder.
  std::string path_of(const std::string& key) {
    if (key == live_root || key == trash_root) return key;
    place(key);
    std::vector<const std::string*> segments;
    std::string at = key;
    while (at != live_root && at != trash_root) {
      const auto& placed = placed_.at(at);
      segments.push_back(&placed.name);
      at = placed.container;
    }
    std::string path = at;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) path += "/" + **segment;
    return path;
  }

 private:
  struct Placement {
    std::string container;  // key of the archive folder holding it
    std::string name;
    std::size_t path_bytes;
  };

  std::string root_of(const Folder& folder) const { return folder.trashed ? trash_root : live_root; }

  // The folder whose archive folder holds this one: its parent, unless the
  // folder was trashed on its own or the parent is on the other side of the trash.
  std::optional<std::string> inside_of(const Folder& folder) const {
    if (folder.trashed && !folder.trashed_with) return std::nullopt;
    if (!folder.parent || !folders_.count(*folder.parent) || folders_.at(*folder.parent).trashed != folder.trashed)
      return std::nullopt;
    return folder.parent;
  }

  void place(const std::string& id) {
    std::vector<std::string> unplaced;  // from the folder upwards
    std::set<std::string> seen;
    for (std::optional<std::string> at = id; at && !placed_.count(*at) && seen.insert(*at).second;
         at = inside_of(folders_.at(*at)))
      unplaced.push_back(*at);
    for (auto it = unplaced.rbegin(); it != unplaced.rend(); ++it) {
      const auto& folder = folders_.at(*it);
      const auto segment = safe_segment(folder.name, "Folder");
      auto parent = inside_of(folder);
      std::string container = root_of(folder);
      std::size_t base_bytes = container.size();
      if (parent && placed_.count(*parent) &&
          placed_.at(*parent).path_bytes + 1 + max_name_bytes <= max_folder_path_bytes) {
        container = *parent;
        base_bytes = placed_.at(*parent).path_bytes;
      }
      auto name = names_.claim(container, segment, "");
      const auto bytes = base_bytes + 1 + name.size();
      placed_.emplace(*it, Placement{std::move(container), std::move(name), bytes});
    }
  }

  std::map<std::string, Folder> folders_;
  std::map<std::string, Placement> placed_;
  NameBook& names_;
};

std::string markdown_file(const store::Row& note, const std::vector<NoteTag>& tags) {
  json names = json::array();
  for (const auto& tag : tags) names.push_back(tag.name);
  // JSON values are valid YAML, so the front matter reads in both.
  std::string text = "---\n";
  text += "id: " + json(note.text("id")).dump() + "\n";
  text += "title: " + json(note.text("title")).dump() + "\n";
  text += "tags: " + names.dump() + "\n";
  text += "aliases: " + json::parse(note.text("aliases")).dump() + "\n";
  text += "created: " + json(note.text("created_at")).dump() + "\n";
  text += "updated: " + json(note.text("updated_at")).dump() + "\n";
  if (auto deleted = note.optional_text("deleted_at")) text += "deleted: " + json(*deleted).dump() + "\n";
  text += "---\n";
  return text + note.text("body");
}

}  // namespace

MORVANTILE_EXPORT_WRITER(notes_export, "notes", [](exports::ExportContext& export_) {
  auto& scope = export_.scope;
  std::map<std::string, Folder> folders;
  for (const auto& row : scope.query("SELECT id, name, parent_id, deleted_at, trashed_with FROM note_folders "
                                     "WHERE account_id = :account ORDER BY created_at, id"))
    folders.emplace(row.text("id"), Folder{row.text("name"), row.optional_text("parent_id"), !row.is_null("deleted_at"),
                                           row.optional_text("trashed_with")});
  NameBook names;
  FolderPaths paths(std::move(folders), names);
  auto tags = tags_of_notes(scope, "1 = 1");
  for (const auto& note : scope.query("SELECT id, title, body, aliases, folder_id, created_at, updated_at, deleted_at, "
                                      "trashed_with FROM notes WHERE account_id = :account ORDER BY created_at, id")) {
    const bool trashed = !note.is_null("deleted_at");
    const auto folder = note.optional_text("folder_id");
    std::string folder_key = trashed ? trash_root : live_root;
    // A note trashed on its own leaves its folder behind; one trashed with
    // its folder stays inside it.
    const bool with_folder = !trashed || !note.is_null("trashed_with");
    if (folder && with_folder && paths.contains(*folder) && paths.trashed(*folder) == trashed) folder_key = *folder;
    const auto file = names.claim(folder_key, safe_segment(note.text("title"), "Untitled"), ".md");
    export_.archive.add_bytes(paths.path_of(folder_key) + "/" + file, markdown_file(note, tags[note.text("id")]));
  }
});

}  // namespace morvantile::notes
