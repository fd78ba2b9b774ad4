// Tens of thousands of summaries: the answer is written as text in one
// reserved buffer, straight from the result rows, without a JSON document
// tree, a copy of each value, or a lookup table of tags keyed by copied ids.
#include "notes/tree_snapshot.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "text/json_string.hpp"

namespace morvantile::notes {

using text::append_json_string;

namespace {

// A text column of a row, read in place.
std::string_view text_at(const store::Row& row, std::size_t column) {
  const auto& value = row.values()[column].variant();
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  throw std::runtime_error("column " + row.columns()[column] + " is not text");
}

void append_text_or_null(std::string& out, const store::Row& row, std::size_t column) {
  if (row.values()[column].is_null())
    out += "null";
  else
    append_json_string(out, text_at(row, column));
}

// Bytes of text in the rows, to size the answer once.
std::size_t text_bytes(const store::Rows& rows) {
  std::size_t total = 0;
  for (const auto& row : rows)
    for (const auto& value : row.values())
      if (const auto* text = std::get_if<std::string>(&value.variant())) total += text->size();
  return total;
}

void append_folders(std::string& out, const store::Rows& folders) {
  // Columns: id, name, parent_id.
  out += "\"folders\":[";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const auto& row = folders[i];
    out += i == 0 ? "{\"id\":" : ",{\"id\":";
    append_json_string(out, text_at(row, 0));
    out += ",\"name\":";
    append_json_string(out, text_at(row, 1));
    out += ",\"parentId\":";
    append_text_or_null(out, row, 2);
    out += '}';
  }
  out += ']';
}

// The tag names of each note, in the note's own order, grouped by the note's
// place in the snapshot: one hash lookup per link and no sorting of ids.
class NoteTags {
 public:
  // `notes` as the snapshot lists them (id first); `links` rows of
  // (note_id, position, name) in any order. Links of notes not listed are left out.
  NoteTags(const store::Rows& notes, const store::Rows& links) : starts_(notes.size() + 1, 0) {
    std::unordered_map<std::string_view, std::uint32_t> place;
    place.reserve(notes.size());
    for (std::uint32_t i = 0; i < notes.size(); ++i) place.emplace(text_at(notes[i], 0), i);
    constexpr auto unlisted = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> owner(links.size(), unlisted);
    for (std::size_t i = 0; i < links.size(); ++i)
      if (auto found = place.find(text_at(links[i], 0)); found != place.end())
        owner[i] = found->second, ++starts_[found->second + 1];
    for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
    names_.resize(starts_.back());
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < links.size(); ++i)
      if (owner[i] != unlisted) names_[filled[owner[i]]++] = {links[i].integer("position"), text_at(links[i], 2)};
    // A note has a handful of tags: sort each run in place.
    for (std::size_t note = 0; note < notes.size(); ++note)
      std::sort(names_.begin() + starts_[note], names_.begin() + starts_[note + 1]);
  }

  // Appends the tag names of the note at `place` as a JSON list.
  void append(std::string& out, std::size_t place) const {
    out += '[';
    for (auto tag = starts_[place]; tag < starts_[place + 1]; ++tag) {
      if (tag != starts_[place]) out += ',';
      append_json_string(out, names_[tag].second);
    }
    out += ']';
  }

 private:
  std::vector<std::size_t> starts_;                               // the runs of `names_`, one per note, and the end
  std::vector<std::pair<std::int64_t, std::string_view>> names_;  // (position, name)
};

void append_notes(std::string& out, const store::Rows& notes, const NoteTags& tags) {
  // Columns: id, title, folder_id, version, aliases, created_at, updated_at.
  out += "\"notes\":[";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const auto& row = notes[i];
    out += i == 0 ? "{\"id\":" : ",{\"id\":";
    append_json_string(out, text_at(row, 0));
    out += ",\"title\":";
    append_json_string(out, text_at(row, 1));
    out += ",\"folderId\":";
    append_text_or_null(out, row, 2);
    out += ",\"version\":";
    out += std::to_string(row.integer("version"));
    // Aliases are stored as a JSON list already.
    out += ",\"aliases\":";
    out += text_at(row, 4);
    out += ",\"tags\":";
    tags.append(out, i);
    out += ",\"createdAt\":";
    append_json_string(out, text_at(row, 5));
    out += ",\"updatedAt\":";
    append_json_string(out, text_at(row, 6));
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string tree_snapshot(store::AccountScope& scope) {
  const auto folders = scope.query(
      "SELECT id, name, parent_id FROM note_folders WHERE account_id = :account AND deleted_at IS NULL ORDER BY id");
  const auto notes = scope.query(
      "SELECT id, title, folder_id, version, aliases, created_at, updated_at "
      "FROM notes WHERE account_id = :account AND deleted_at IS NULL ORDER BY id");
  // Every tag link of the account, trashed notes' too (left out when grouped):
  // walking the account's tags is much cheaper than joining each link to its note.
  const auto tags = scope.query(
      "SELECT l.note_id, l.position, t.name FROM note_tags t JOIN note_tag_links l ON l.tag_id = t.id "
      "WHERE t.account_id = :account");
  // Per entry: the member names and punctuation (and for a tag its name), and
  // escapes now and then.
  constexpr std::size_t folder_frame = 48, note_frame = 128, tag_frame = 16;
  std::string out;
  out.reserve(32 + folders.size() * folder_frame + notes.size() * note_frame + tags.size() * tag_frame +
              text_bytes(folders) + text_bytes(notes));
  out += '{';
  append_folders(out, folders);
  out += ',';
  append_notes(out, notes, NoteTags(notes, tags));
  out += '}';
  return out;
}

}  // namespace morvantile::notes
