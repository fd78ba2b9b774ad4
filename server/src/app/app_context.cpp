#include "app/app_context.hpp"

#include "app/log.hpp"

namespace morvantile::app {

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
