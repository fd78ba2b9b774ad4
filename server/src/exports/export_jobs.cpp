#include "exports/export_jobs.hpp"

#include "app/log.hpp"
#include "exports/export_registry.hpp"
#include "store/timestamp.hpp"

namespace morvantile::exports {

namespace {

constexpr std::chrono::seconds poll_interval{30};
constexpr const char* failure_text = "Your export could not be prepared. Please request a new one.";

}  // namespace

ExportJobs::ExportJobs(app::AppContext& app) : app_(app), folder_(app.config.data_dir / "exports") {}

ExportJobs::~ExportJobs() { stop(); }

void ExportJobs::start() { thread_ = std::thread([this] { run(); }); }

void ExportJobs::wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  wake_.notify_one();
}

void ExportJobs::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
}

std::filesystem::path ExportJobs::account_folder(const std::string& account_id) const { return folder_ / account_id; }

std::filesystem::path ExportJobs::zip_path(const std::string& account_id, const std::string& export_id) const {
  return account_folder(account_id) / (export_id + ".zip");
}

void ExportJobs::run() {
  for (;;) {
    try {
      while (prepare_next()) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      remove_expired();
    } catch (const std::exception& error) {
      app::log_error(std::string("export worker: ") + error.what());
    }
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, poll_interval, [this] { return woken_ || stopping_; });
    if (stopping_) return;
    woken_ = false;
  }
}

bool ExportJobs::prepare_next() {
  const auto now = store::now();
  const auto stale = store::format_instant(now - stale_claim);
  auto claimed = app_.store.transaction([&](store::Tx& tx) -> std::optional<std::pair<std::string, std::string>> {
    auto row = tx.query_one(
        "SELECT id, account_id FROM exports WHERE status = 'pending' AND (claimed_at IS NULL OR claimed_at < :stale) "
        "ORDER BY created_at LIMIT 1",
        {{"stale", stale}});
    if (!row) return std::nullopt;
    // Only one server wins the claim of an export.
    if (tx.exec("UPDATE exports SET claimed_at = :now WHERE id = :id AND status = 'pending' "
                "AND (claimed_at IS NULL OR claimed_at < :stale)",
                {{"id", row->text("id")}, {"now", store::format_instant(now)}, {"stale", stale}}) != 1) {
      return std::nullopt;
    }
    return std::make_pair(row->text("id"), row->text("account_id"));
  });
  if (!claimed) return false;
  prepare(claimed->first, claimed->second);
  return true;
}

void ExportJobs::prepare(const std::string& export_id, const std::string& account_id) {
  const auto path = zip_path(account_id, export_id);
  try {
    ExportArchive archive(path);
    app_.store.read([&](store::Tx& tx) {
      store::AccountScope scope(tx, account_id);
      ExportContext context{scope, archive, app_};
      for (const auto& writer : ExportRegistry::all()) writer.write(context);
    });
    const auto size = archive.finish();
    const auto now = store::now();
    const auto updated = app_.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, account_id);
      return scope.exec(
          "UPDATE exports SET status = 'ready', size = :size, file_count = :files, completed_at = :now, "
          "expires_at = :expires WHERE id = :id AND account_id = :account",
          {{"id", export_id},
           {"size", static_cast<std::int64_t>(size)},
           {"files", static_cast<std::int64_t>(archive.entry_count())},
           {"now", store::format_instant(now)},
           {"expires", store::format_instant(now + export_lifetime)}});
    });
    // The account was deleted while its export was being written.
    if (updated == 0) std::filesystem::remove(path);
  } catch (const std::exception& error) {
    app::log_error("export " + export_id + " failed: " + error.what());
    app_.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, account_id);
      scope.exec("UPDATE exports SET status = 'failed', error = :error, completed_at = :now "
                 "WHERE id = :id AND account_id = :account",
                 {{"id", export_id}, {"error", failure_text}, {"now", store::now_text()}});
    });
  }
}

void ExportJobs::remove_expired() {
  const auto now = store::now_text();
  auto expired = app_.store.transaction([&](store::Tx& tx) {
    auto rows = tx.query("SELECT id, account_id FROM exports WHERE status <> 'pending' AND expires_at < :now",
                         {{"now", now}});
    tx.exec("DELETE FROM exports WHERE status <> 'pending' AND expires_at < :now", {{"now", now}});
    return rows;
  });
  for (const auto& row : expired) {
    std::error_code ignored;
    std::filesystem::remove(zip_path(row.text("account_id"), row.text("id")), ignored);
  }
}

}  // namespace morvantile::exports
