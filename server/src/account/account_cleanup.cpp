#include "account/account_cleanup.hpp"

#include "app/log.hpp"

#include <mutex>
#include <vector>

namespace morvantile::account {

namespace {

std::mutex cleanups_mutex;
std::vector<AccountCleanup>& cleanups() {
  static std::vector<AccountCleanup> list;
  return list;
}

}  // namespace

void add_account_cleanup(AccountCleanup cleanup) {
  std::lock_guard lock(cleanups_mutex);
  cleanups().push_back(std::move(cleanup));
}

void run_account_cleanups(const std::string& account_id) {
  std::vector<AccountCleanup> list;
  {
    std::lock_guard lock(cleanups_mutex);
    list = cleanups();
  }
  for (const auto& cleanup : list) {
    try {
      cleanup(account_id);
    } catch (const std::exception& error) {
      app::log_warn(std::string("account cleanup failed: ") + error.what());
    }
  }
}

}  // namespace morvantile::account
