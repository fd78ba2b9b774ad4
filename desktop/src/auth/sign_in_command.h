// The `start_sign_in` command.
#pragma once

#include <string>

#include "auth/monotonic_clock.h"
#include "auth/start_sign_in.h"
#include "main/command_table.h"
#include "main/shell_state.h"

namespace morvantile::auth {

void add_sign_in_command(CommandTable& commands, SignIn& sign_in, std::string web_origin, MonotonicClock clock,
                         OpenInBrowser open);

}  // namespace morvantile::auth
