#include "updates/start.h"

#include "updates/updater_configuration.h"

namespace morvantile::updates {

std::unique_ptr<UpdateTask> start(framework::AsyncRuntime& runtime, Ready& ready, std::function<void()> announce) {
  auto configuration = updater_configuration();
  if (!configuration) return nullptr;
  validate(*configuration);
  return std::make_unique<UpdateTask>(runtime, ready, std::move(*configuration), std::move(announce));
}

}  // namespace morvantile::updates
