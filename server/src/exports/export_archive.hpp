#pragma once
// The ZIP of one export, written with libzip. Entries collect in memory or
// as references to files on disk; `finish()` writes the archive beside its
// final name and renames it into place, so a crash leaves no half-written ZIP.
#include "store/row.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morvantile::exports {

class ExportArchive {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit ExportArchive(std::filesystem::path final_path);
  ~ExportArchive();  // discards an unfinished archive
  ExportArchive(const ExportArchive&) = delete;
  ExportArchive& operator=(const ExportArchive&) = delete;

  // One JSON object per line (JSON lines), e.g. "notes/notes.jsonl".
  void add_json_lines(const std::string& name, const std::vector<nlohmann::json>& objects);
  // Store rows as JSON lines, each row an object keyed by column name.
  void add_rows(const std::string& name, const store::Rows& rows);
  void add_bytes(const std::string& name, std::string data);
  void add_file(const std::string& name, const std::filesystem::path& source);

  // Writes and renames; answers the ZIP's size in bytes.
  std::uintmax_t finish();
  std::size_t entry_count() const { return entries_; }

 private:
  void check_name(const std::string& name) const;

  std::filesystem::path final_path_;
  std::filesystem::path temp_path_;
  void* zip_ = nullptr;
  std::size_t entries_ = 0;
};

// A row as a JSON object: text, numbers, booleans and null as themselves,
// bytes as base64.
nlohmann::json row_json(const store::Row& row);

}  // namespace morvantile::exports
