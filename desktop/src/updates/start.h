// The setup step `start`: with an updater section in the configuration,
// check it and start the update task; without one, do nothing.
#pragma once

#include <functional>
#include <memory>

#include "framework/async_runtime.h"
#include "main/shell_state.h"
#include "updates/update_task.h"

namespace morvantile::updates {

// Empty when the build has no updater section. Throws UpdateError when the
// configuration can't be used, which fails the setup step.
std::unique_ptr<UpdateTask> start(framework::AsyncRuntime& runtime, Ready& ready, std::function<void()> announce);

}  // namespace morvantile::updates
