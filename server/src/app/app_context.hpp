#pragma once
// What a feature area gets when the server starts: the configuration, the
// store, the secrets and the router, and hooks for authentication and stop.
#include "config/config.hpp"
#include "config/secrets.hpp"
#include "http/authenticator.hpp"
#include "http/router.hpp"
#include "store/store.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace morvantile::app {

class AppContext {
 public:
  // Installs the router's administrator check: the accounts named by --admin-email.
  AppContext(const config::Config& config, store::Store& store, const config::Secrets& secrets,
             http::Router& router);

  const config::Config& config;
  store::Store& store;
  const config::Secrets& secrets;
  http::Router& router;

  void set_authenticator(std::shared_ptr<http::Authenticator> authenticator) {
    router.set_authenticator(std::move(authenticator));
  }
  // Runs when the server stops, after in-flight requests ended (newest first).
  void on_stop(std::function<void()> task) { stop_tasks_.push_back(std::move(task)); }
  void run_stop_tasks();

 private:
  std::vector<std::function<void()>> stop_tasks_;
};

}  // namespace morvantile::app
