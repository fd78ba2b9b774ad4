// The commands `update_ready` and `install_update`.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "main/command_table.h"
#include "main/shell_state.h"
#include "updates/updater_configuration.h"

namespace morvantile::updates {

struct InstallHooks {
  // Runs the install on the runtime's blocking pool: it may wait on a password prompt.
  std::function<void(std::function<void()>)> spawn_blocking;
  // Ends the event loop and starts this program file again with the same arguments.
  std::function<void(const std::string& program)> restart;
};

// `configuration` is empty when the build has no updater section; then
// nothing is ever ready and `install_update` does nothing.
void add_update_commands(CommandTable& table, Ready& ready, std::optional<UpdaterConfiguration> configuration,
                         InstallHooks hooks);

// The body of `install_update`, holding the `Ready` lock throughout: verify
// the stored package again, install it, then restart. Empty `Ready`: null.
CommandResult install_update(Ready& ready, const UpdaterConfiguration& configuration,
                             const std::function<std::string(const DownloadedUpdate&)>& install,
                             const std::function<void(const std::string& program)>& restart);

}  // namespace morvantile::updates
