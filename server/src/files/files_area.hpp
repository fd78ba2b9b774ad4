#pragma once
// What the routes of the files area share: the server, the blob store it
// was configured with and the sweeper that removes bytes no file needs.
#include "app/app_context.hpp"
#include "app/area_routes.hpp"
#include "blobs/blob_store.hpp"
#include "files/blob_sweeper.hpp"

#include <memory>

namespace morvantile::files {

struct FilesArea {
  app::AppContext& app;
  std::shared_ptr<blobs::BlobStore> blobs;
  std::shared_ptr<BlobSweeper> sweeper;
};

// A signed-in handler in one write transaction that wakes the sweeper once
// it has committed, for routes that delete rows with stored bytes.
http::Handler sweeping(const std::shared_ptr<FilesArea>& area, app::ScopedHandler handler);

// Where an export keeps the copies it took from an object store until the
// archive is written; removed by the next export and with the account.
std::filesystem::path export_scratch(const config::Config& config, const std::string& account_id);

// Each handler keeps the area alive.
void add_file_tree_routes(const std::shared_ptr<FilesArea>& area);
void add_file_trash_routes(const std::shared_ptr<FilesArea>& area);
void add_upload_routes(const std::shared_ptr<FilesArea>& area);
void add_blob_routes(const std::shared_ptr<FilesArea>& area);

}  // namespace morvantile::files
