// The update task: the first attempt at once, then one every interval after
// the end of the last, until an update is downloaded, verified, stored in
// `Ready` and announced. Network work runs on the runtime's blocking pool.
#pragma once

#include <functional>
#include <memory>

#include "framework/async_runtime.h"
#include "main/shell_state.h"
#include "updates/updater_configuration.h"

namespace morvantile::updates {

class UpdateTask {
 public:
  // `announce` sends `update-ready` to every window.
  UpdateTask(framework::AsyncRuntime& runtime, Ready& ready, UpdaterConfiguration configuration,
             std::function<void()> announce);
  // Cancels a request in flight, so that leaving never waits on the network.
  ~UpdateTask();
  UpdateTask(const UpdateTask&) = delete;
  UpdateTask& operator=(const UpdateTask&) = delete;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace morvantile::updates
