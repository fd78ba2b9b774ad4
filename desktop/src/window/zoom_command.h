// The zoom command: steps the process-wide factor and applies it to the
// calling webview.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <variant>

#include "main/command_error.h"
#include "main/command_table.h"
#include "main/shell_state.h"

namespace morvantile::window {

// The `step` argument: an integer from -128 to 127.
std::variant<std::int8_t, CommandError> zoom_step_argument(const nlohmann::json& args);

// Stores the new factor and applies it while holding the Zoom lock, so
// concurrent calls apply one after the other. When the webview cannot be
// reached the stored factor is already changed.
CommandResult zoom(Zoom& state, CallerWebview& caller, std::int8_t step);

}  // namespace morvantile::window
