// Files in the account export: the folder and file records as JSON lines and
// every finished file's bytes under `files/bytes/{fileId}/{name}`.
#include "blobs/make_blob_store.hpp"
#include "exports/export_registry.hpp"
#include "files/file_records.hpp"
#include "files/files_area.hpp"

namespace morvantile::files {

namespace {

// A name safe as one path segment inside the archive.
std::string entry_name(const std::string& name) {
  std::string safe;
  // Replacing separators keeps the name a single segment: `../x` becomes `.._x`. The cast matters
  // where char is signed, as UTF-8 bytes would otherwise be negative and turn into underscores.
  for (char c : name) safe += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  if (safe.empty() || safe == "." || safe == "..") safe = "file";
  return safe;
}

void write_files(exports::ExportContext& export_) {
  auto& scope = export_.scope;
  export_.archive.add_rows(
      "files/folders.jsonl",
      scope.query("SELECT id, parent_id, name, created_at, updated_at, deleted_at FROM file_folders "
                  "WHERE account_id = :account ORDER BY id"));
  // Trashed files are exported too, with their `deleted_at`; pending uploads are left out. The
  // same rows serve the record lines and the loop over the bytes.
  auto rows = scope.query(
      "SELECT id, folder_id, name, content_type, sniffed_type, size, sha256, blob_key, created_at, updated_at, deleted_at "
      "FROM files WHERE account_id = :account AND status = 'ready' ORDER BY id");
  export_.archive.add_rows("files/files.jsonl", rows);
  if (rows.empty()) return;
  auto blobs = blobs::make_blob_store(export_.app.config, export_.app.secrets);
  const auto scratch = export_scratch(export_.app.config, scope.account_id());
  // Clears what an earlier export left behind. A failure here, such as one on a folder that cannot
  // be removed, does not stop the export.
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  for (const auto& row : rows) {
    const auto path = blobs->local_copy(blob_ref(scope, row), scratch);
    // The id in the path keeps two files of the same name apart.
    export_.archive.add_file("files/bytes/" + row.text("id") + "/" + entry_name(row.text("name")), path);
  }
}

}  // namespace

// One folder per account, so clearing it for one account's export leaves those of other accounts
// alone.
std::filesystem::path export_scratch(const config::Config& config, const std::string& account_id) {
  return config.data_dir / "spool" / ("export-" + account_id);
}

MORVANTILE_EXPORT_WRITER(files_export, "files", write_files);

}  // namespace morvantile::files
