// The files area: a tree of folders and files whose bytes live in the blob
// store. A file row is `pending` from its upload slot until the upload is
// completed, then `ready`; only ready files are listed. Trashed rows carry
// `deleted_at`; what a trashed folder took along carries `trashed_with` =
// that folder's id, so restoring and purging the folder reach exactly what
// went with it. Bytes of deleted rows are queued in `blob_removals` in the
// same transaction and removed by the sweeper after the commit.
#include "account/account_cleanup.hpp"
#include "app/feature_registry.hpp"
#include "app/log.hpp"
#include "blobs/make_blob_store.hpp"
#include "exports/export_registry.hpp"
#include "files/files_area.hpp"

namespace morvantile::files {

namespace {

std::vector<store::Migration> files_migrations() {
  return {store::Migration::script("files", 1, "file folders, files and blob removals", R"sql(
CREATE TABLE file_folders (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  parent_id TEXT REFERENCES file_folders (id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT,
  trashed_with TEXT
);
CREATE INDEX file_folders_parent ON file_folders (parent_id, account_id);
CREATE INDEX file_folders_account ON file_folders (account_id, deleted_at);
CREATE INDEX file_folders_trashed_with ON file_folders (account_id, trashed_with);
CREATE TABLE files (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  folder_id TEXT REFERENCES file_folders (id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  content_type TEXT NOT NULL,
  sniffed_type TEXT,
  size BIGINT NOT NULL,
  sha256 TEXT,
  blob_key TEXT,
  status TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  stored_at TEXT,
  deleted_at TEXT,
  trashed_with TEXT
);
CREATE INDEX files_folder ON files (folder_id, account_id);
CREATE INDEX files_account ON files (account_id, status, deleted_at);
CREATE INDEX files_blob ON files (account_id, blob_key);
CREATE INDEX files_trashed_with ON files (account_id, trashed_with);
CREATE INDEX files_pending ON files (status, created_at);
CREATE TABLE blob_removals (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  blob_key TEXT NOT NULL,
  queued_at TEXT NOT NULL
);
)sql")};
}

}  // namespace

http::Handler sweeping(const std::shared_ptr<FilesArea>& area, app::ScopedHandler handler) {
  return [area, handler = std::move(handler)](http::Request& request) {
    auto response = area->app.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, request.account());
      return handler(request, scope);
    });
    area->sweeper->wake();
    return response;
  };
}

namespace {

void install_files(app::AppContext& app) {
  auto blobs = blobs::make_blob_store(app.config, app.secrets);
  auto sweeper = std::make_shared<BlobSweeper>(app, blobs);
  auto area = std::make_shared<FilesArea>(FilesArea{app, blobs, sweeper});
  add_file_tree_routes(area);
  add_file_trash_routes(area);
  add_upload_routes(area);
  add_blob_routes(area);
  account::add_account_cleanup([blobs, &config = app.config](const std::string& account_id) {
    blobs->remove_account(account_id);
    std::error_code ignored;
    std::filesystem::remove_all(export_scratch(config, account_id), ignored);
  });
  app::log_info("file bytes: " + blobs->engine() +
                (app.config.blobs == "s3" ? " " + app.config.s3_endpoint + "/" + app.config.s3_bucket
                                          : " " + (app.config.data_dir / "blobs").string()));
  sweeper->start();
  app.on_stop([sweeper] { sweeper->stop(); });
}

}  // namespace

MORVANTILE_FEATURE(files_feature, {.area = "files", .rank = 40, .migrations = files_migrations, .install = install_files});

}  // namespace morvantile::files
