#include "updates/update_task.h"

#include <gio/gio.h>

#include <atomic>

#include "platform/log.h"
#include "updates/update_check.h"

namespace morvantile::updates {

struct UpdateTask::Shared {
  framework::AsyncRuntime& runtime;
  Ready& ready;
  UpdaterConfiguration configuration;
  std::function<void()> announce;
  GCancellable* cancellable = g_cancellable_new();
  std::atomic<bool> stopped = false;

  ~Shared() { g_object_unref(cancellable); }
};

namespace {

void attempt(const std::shared_ptr<UpdateTask::Shared>& shared) {
  shared->runtime.spawn_blocking([shared] {
    if (shared->stopped) return;
    try {
      if (auto update = check_for_update(shared->configuration, shared->cancellable)) {
        {
          std::lock_guard guard(shared->ready.lock);
          shared->ready.update = std::move(*update);
        }
        if (!shared->stopped) shared->announce();
        return;
      }
    } catch (const std::exception& error) {
      if (shared->stopped) return;
      platform::log("updates", platform::LogLevel::warn, std::string("the update check failed: ") + error.what());
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(shared->configuration.interval);
    shared->runtime.spawn_after(wait, [shared] { attempt(shared); });
  });
}

}  // namespace

UpdateTask::UpdateTask(framework::AsyncRuntime& runtime, Ready& ready, UpdaterConfiguration configuration,
                       std::function<void()> announce)
    : shared_(std::make_shared<Shared>(runtime, ready, std::move(configuration), std::move(announce))) {
  attempt(shared_);
}

UpdateTask::~UpdateTask() {
  shared_->stopped = true;
  g_cancellable_cancel(shared_->cancellable);
}

}  // namespace morvantile::updates
