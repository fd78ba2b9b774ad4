#pragma once
// Prepares exports in the background: one worker thread per server claims
// pending exports from the store (a claim older than `stale_claim` is taken
// over, so an export whose server died is prepared again), runs every
// registered writer and marks the export ready or failed. It also removes
// exports a week after they were prepared.
#include "app/app_context.hpp"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace morvantile::exports {

inline constexpr std::chrono::hours export_lifetime{24 * 7};
inline constexpr std::chrono::minutes stale_claim{30};

class ExportJobs {
 public:
  explicit ExportJobs(app::AppContext& app);
  ~ExportJobs();

  void start();
  void wake();  // a new export is waiting
  void stop();  // finishes the running export first

  std::filesystem::path zip_path(const std::string& account_id, const std::string& export_id) const;
  std::filesystem::path account_folder(const std::string& account_id) const;

 private:
  void run();
  bool prepare_next();
  void prepare(const std::string& export_id, const std::string& account_id);
  void remove_expired();

  app::AppContext& app_;
  std::filesystem::path folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace morvantile::exports
