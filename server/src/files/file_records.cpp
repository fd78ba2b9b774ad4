/*
 * Shared steps for working with file and folder rows: checking names and ids, loading live rows,
 * rendering them as JSON and handing unused bytes to the removal queue. A request's id passes
 * through `path_id`, then `live_file` or `live_folder`, and the row found goes on to `file_json`
 * or `folder_json`. The queries name `:account` without passing it, because the account scope
 * supplies it, so they must run through a scope.
 */
#include "files/file_records.hpp"

#include "store/timestamp.hpp"
#include "store/uuid.hpp"

#include <cstdio>

namespace morvantile::files {

using nlohmann::json;

// The prefixes oblige a query to alias its table as `f` here and `d` below. The lists must cover
// each column that the JSON functions and `blob_ref` read.
const char* const file_columns =
    "f.id, f.name, f.folder_id, f.content_type, f.size, f.updated_at, f.deleted_at, f.blob_key, f.status, f.sniffed_type";
const char* const folder_columns = "d.id, d.name, d.parent_id, d.updated_at, d.deleted_at";

namespace {

std::string trim(const std::string& text) {
  const char* space = " \t\r\n";
  auto start = text.find_first_not_of(space);
  if (start == std::string::npos) return {};
  // A character other than a space exists at this point, so the second search always finds one.
  // For two spaces, `a b` and a space, start is 2 and the last is 4, giving length 3.
  return text.substr(start, text.find_last_not_of(space) - start + 1);
}

json nullable(const std::optional<std::string>& text) { return text ? json(*text) : json(); }

}  // namespace

// An empty result means either that the field was absent or that it was refused with an error on
// the body. Trimming comes first, so a name of spaces alone counts as empty.
std::optional<std::string> read_name(http::JsonBody& body, const char* field, http::Presence presence) {
  auto typed = body.string(field, presence);
  if (!typed) return std::nullopt;
  auto name = trim(*typed);
  if (name.empty()) {
    body.fail(field, "required", "Enter a name.");
    return std::nullopt;
  }
  if (name.size() > max_name_length) {
    body.fail(field, "too_long", "A name has at most 255 characters.");
    return std::nullopt;
  }
  // Read as unsigned so that the bytes of UTF-8 letters, all 0x80 or above, are not taken for
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/') {
      body.fail(field, "invalid", "A name cannot hold a slash or control characters.");
      return std::nullopt;
    }
  return name;
}

// Folds ASCII letters only; other bytes stay as they are, which keeps UTF-8 text intact. Ids go
// through it too, so a UUID typed in capitals matches its lower-case form.
std::string name_key(const std::string& name) {
  std::string key = name;
  for (auto& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::string format_bytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  int unit = -1;
  // At least 1024 bytes remain here, so the loop runs once or more and `unit` never stays at -1.
  // It stops at TB however large the value. 1536 gives `1.5 KB` and 10240 gives `10 KB`.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  char out[32];
  std::snprintf(out, sizeof out, value < 10 ? "%.1f %s" : "%.0f %s", value, units[unit]);
  return out;
}

http::Problem file_not_found() { return http::Problem::not_found("This file does not exist."); }
http::Problem folder_not_found() { return http::Problem::not_found("This folder does not exist."); }

// Runs one notes query per file and lists at most 20 links. A UUID holds neither `%` nor `_`, so
// the id matches literally inside the pattern. Status appears only when it is not ready, and the
// deletion time only for trashed files.
json file_json(store::AccountScope& scope, const store::Row& row) {
  const auto id = row.text("id");
  json links = json::array();
  // Where it is used: live notes whose text refers to the file's id.
  for (const auto& note : scope.query(
           "SELECT id, title FROM notes WHERE account_id = :account AND deleted_at IS NULL AND body LIKE :pattern "
           "ORDER BY title_key, id LIMIT 20",
           {{"pattern", "%" + id + "%"}}))
    links.push_back({{"kind", "note"}, {"id", note.text("id")}, {"title", note.text("title")}});
  json item = {{"kind", "file"},
               {"id", id},
               {"name", row.text("name")},
               {"parentId", nullable(row.optional_text("folder_id"))},
               {"contentType", row.text("content_type")},
               {"size", row.integer("size")},
               {"updatedAt", row.text("updated_at")},
               {"links", std::move(links)}};
  if (row.text("status") != "ready") item["status"] = row.text("status");
  if (!row.is_null("deleted_at")) item["deletedAt"] = row.text("deleted_at");
  return item;
}

json folder_json(store::AccountScope& scope, const store::Row& row) {
  const auto id = row.text("id");
  // Counts direct children only: two live subfolders and three ready files give 5. A select
  // without FROM yields one row even when both counts are zero, so `count` is used without a
  // check.
  auto count = scope.query_one(
      "SELECT (SELECT COUNT(*) FROM file_folders WHERE account_id = :account AND parent_id = :id AND deleted_at IS NULL) "
      "+ (SELECT COUNT(*) FROM files WHERE account_id = :account AND folder_id = :id AND deleted_at IS NULL "
      "AND status = 'ready') AS n",
      {{"id", id}});
  json item = {{"kind", "folder"},
               {"id", id},
               {"name", row.text("name")},
               {"parentId", nullable(row.optional_text("parent_id"))},
               {"itemCount", count->integer("n")},
               {"updatedAt", row.text("updated_at")}};
  if (!row.is_null("deleted_at")) item["deletedAt"] = row.text("deleted_at");
  return item;
}

// A malformed id gets the same answer as an absent one and never reaches a query.
std::string path_id(const http::Request& request, const char* name, const http::Problem& missing) {
  auto id = name_key(request.path_param(name));
  if (!store::is_uuid(id)) throw missing;
  return id;
}

// A trashed file, or one of another account, is reported as not existing. Pending uploads are
// returned, so a caller that needs finished bytes must look at `status`.
store::Row live_file(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string("SELECT ") + file_columns +
                                 " FROM files f WHERE f.account_id = :account AND f.id = :id AND f.deleted_at IS NULL",
                             {{"id", id}});
  if (!row) throw file_not_found();
  return *row;
}

store::Row live_folder(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string("SELECT ") + folder_columns +
                                 " FROM file_folders d WHERE d.account_id = :account AND d.id = :id AND d.deleted_at IS NULL",
                             {{"id", id}});
  if (!row) throw folder_not_found();
  return *row;
}

// Walks down with a stack and leaves the root out of the result. A trashed folder ends its branch,
// so live folders beneath it are not found.
std::vector<std::string> live_descendants(store::AccountScope& scope, const std::string& root) {
  std::vector<std::string> found;
  std::set<std::string> seen{root};
  std::vector<std::string> frontier{root};
  while (!frontier.empty()) {
    auto parent = frontier.back();
    frontier.pop_back();
    for (const auto& row : scope.query(
             "SELECT id FROM file_folders WHERE account_id = :account AND parent_id = :parent AND deleted_at IS NULL",
             {{"parent", parent}})) {
      auto id = row.text("id");
      // Stops the walk from circling if parent links form a loop; the root is in the set from the
      // start, so it cannot be added either.
      if (!seen.insert(id).second) continue;
      found.push_back(id);
      frontier.push_back(id);
    }
  }
  return found;
}

// Queues without asking whether another file shares the bytes, as the sweep checks that before
// removing. The row is written through the caller's scope, and a key queued twice simply gets two
// rows.
void queue_blob_removal(store::AccountScope& scope, const std::optional<std::string>& blob_key) {
  if (!blob_key || blob_key->empty()) return;
  scope.exec("INSERT INTO blob_removals (id, account_id, blob_key, queued_at) VALUES (:id, :account, :key, :now)",
             {{"id", store::new_uuid()}, {"key", *blob_key}, {"now", store::now_text()}});
}

blobs::BlobRef blob_ref(const store::AccountScope& scope, const store::Row& file_row) {
  return {scope.account_id(), file_row.text("id"), file_row.optional_text("blob_key").value_or("")};
}

}  // namespace morvantile::files
