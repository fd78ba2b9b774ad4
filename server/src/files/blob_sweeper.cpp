/*
 * A background thread repeats one pass for as long as it runs: stale pending uploads become queue
 * rows, then the queue is emptied in batches. Callers only set a flag under `mutex_` and notify,
 * while the passes do their work outside that mutex. A pass that throws is logged, and rows still
 * queued are picked up by the next one.
 */
#include "files/blob_sweeper.hpp"

#include "app/log.hpp"
#include "store/timestamp.hpp"

namespace morvantile::files {

BlobSweeper::BlobSweeper(app::AppContext& app, std::shared_ptr<blobs::BlobStore> blobs)
    : app_(app), blobs_(std::move(blobs)) {}

BlobSweeper::~BlobSweeper() { stop(); }

void BlobSweeper::start() { thread_ = std::thread([this] { run(); }); }

void BlobSweeper::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BlobSweeper::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

void BlobSweeper::run() {
  while (true) {
    try {
      sweep_once();
    } catch (const std::exception& error) {
      app::log_warn(std::string("removing unused file bytes failed, will try again: ") + error.what());
    }
    std::unique_lock lock(mutex_);
    // The flags are tested before sleeping, so a wake that came during the pass starts another at
    // once instead of being lost. A stop during a pass takes effect when that pass ends.
    changed_.wait_for(lock, std::chrono::minutes(10), [&] { return woken_ || stopping_; });
    if (stopping_) return;
    woken_ = false;
  }
}

void BlobSweeper::sweep_once() {
  // Uploads never completed: their rows go, their bytes join the queue.
  const auto cutoff = store::format_instant(store::now() - app_.config.orphaned_upload_age);
  // The copy must come before the delete, in one transaction and with the same cutoff: the file
  // row holds the key, and once it is gone nothing else would name the bytes.
  app_.store.transaction([&](store::Tx& tx) {
    tx.exec(
        "INSERT INTO blob_removals (id, account_id, blob_key, queued_at) "
        "SELECT id, account_id, blob_key, :now FROM files WHERE status = 'pending' AND created_at <= :cutoff "
        "AND blob_key IS NOT NULL",
        {{"cutoff", cutoff}, {"now", store::now_text()}});
    return tx.exec("DELETE FROM files WHERE status = 'pending' AND created_at <= :cutoff", {{"cutoff", cutoff}});
  });
  while (true) {
    auto queued = app_.store.read([&](store::Tx& tx) {
      return tx.query("SELECT id, account_id, blob_key FROM blob_removals ORDER BY queued_at, id LIMIT 100");
    });
    if (queued.empty()) return;
    for (const auto& row : queued) {
      // Taken anew for each row, so a waiting upload can get its turn between two removals.
      std::lock_guard lock(blob_lock_);
      const auto account = row.text("account_id");
      const auto key = row.text("blob_key");
      // Bytes are shared by files of the same content; keep them while one remains.
      auto used = app_.store.read([&](store::Tx& tx) {
        return tx.query_one("SELECT id FROM files WHERE account_id = :account_id AND blob_key = :key",
                            {{"account_id", account}, {"key", key}});
      });
      // The queue row goes last, so a removal that throws leaves it in place to be tried again.
      // Pending and trashed files count as users too, since the query filters on neither.
      if (!used) blobs_->remove({account, "", key});
      app_.store.transaction([&](store::Tx& tx) {
        return tx.exec("DELETE FROM blob_removals WHERE id = :id", {{"id", row.text("id")}});
      });
    }
  }
}

}  // namespace morvantile::files
