#pragma once
// Removes stored bytes that no file refers to any more: those queued in
// `blob_removals` when files were deleted for good, and those of uploads that
// were never completed within the configured age (their rows go too). Runs
// at start, when woken after a purge, and every ten minutes.
#include "app/app_context.hpp"
#include "blobs/blob_store.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace morvantile::files {

class BlobSweeper {
 public:
  BlobSweeper(app::AppContext& app, std::shared_ptr<blobs::BlobStore> blobs);
  ~BlobSweeper();

  void start();
  void stop();
  void wake();
  // Held while bytes are checked and removed, and by the local store's
  // upload while it keeps bytes and records them, so a removal never takes
  // bytes that an upload has just found already in place.
  std::mutex& blob_lock() { return blob_lock_; }

  void sweep_once();  // one pass, on the calling thread

 private:
  void run();

  app::AppContext& app_;
  std::shared_ptr<blobs::BlobStore> blobs_;
  std::mutex blob_lock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace morvantile::files
