#include "app/app_context.hpp"

#include "app/administrators.hpp"
#include "app/log.hpp"

namespace morvantile::app {

AppContext::AppContext(const config::Config& config, store::Store& store, const config::Secrets& secrets,
                       http::Router& router)
    : config(config), store(store), secrets(secrets), router(router) {
  router.set_administrator_check([&store, &config](const std::string& account_id) {
    return store.read([&](store::Tx& tx) {
      store::AccountScope scope(tx, account_id);
      return administers(scope, config);
    });
  });
}

void AppContext::run_stop_tasks() {
  while (!stop_tasks_.empty()) {
    auto task = std::move(stop_tasks_.back());
    stop_tasks_.pop_back();
    try {
      task();
    } catch (const std::exception& error) {
      log_error(std::string("a stop task failed: ") + error.what());
    }
  }
}

}  // namespace morvantile::app
