#include "updates/update_commands.h"

#include <cstdlib>

#include "updates/installation.h"
#include "updates/minisign.h"
#include "updates/package_install.h"
#include "updates/update_error.h"

namespace morvantile::updates {

CommandResult install_update(Ready& ready, const UpdaterConfiguration& configuration,
                             const std::function<std::string(const DownloadedUpdate&)>& install,
                             const std::function<void(const std::string& program)>& restart) {
  std::lock_guard guard(ready.lock);
  if (!ready.update) return nlohmann::json(nullptr);
  try {
    verify_package(ready.update->package, ready.update->signature, MinisignPublicKey::parse(configuration.public_key),
                   ready.update->version);
    restart(install(*ready.update));
  } catch (const UpdateError& error) {
    return CommandError::updater(error.what());
  }
  return nlohmann::json(nullptr);
}

void add_update_commands(CommandTable& table, Ready& ready, std::optional<UpdaterConfiguration> configuration,
                         InstallHooks hooks) {
  table.add("update_ready", [&ready](const nlohmann::json&, CallerWebview&, Reply reply) {
    bool held;
    {
      std::lock_guard guard(ready.lock);
      held = ready.update.has_value();
    }
    reply(nlohmann::json(held));
  });
  table.add("install_update", [&ready, configuration = std::move(configuration), hooks = std::move(hooks)](
                                  const nlohmann::json&, CallerWebview&, Reply reply) {
    if (!configuration) {
      reply(nlohmann::json(nullptr));
      return;
    }
    hooks.spawn_blocking([&ready, &configuration, &hooks, reply = std::move(reply)] {
      reply(install_update(
          ready, *configuration,
          [&configuration](const DownloadedUpdate& update) {
            return install_package(update.package,
                                   detect_installation(std::getenv("APPIMAGE"), configuration->bundle_kind));
          },
          hooks.restart));
    });
  });
}

}  // namespace morvantile::updates
