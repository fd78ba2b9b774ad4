// The shell's own commands, registered in the dispatcher at start-up.
#pragma once

#include <functional>

#include "main/command_table.h"
#include "main/shell_state.h"

namespace morvantile {

// `leave` hides the window, tells the page and ends the process shortly after.
CommandTable shell_commands(ShellState& state, std::function<void()> leave);

}  // namespace morvantile
