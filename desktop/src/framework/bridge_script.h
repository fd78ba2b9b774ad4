// The page side of the shell bridge, injected at document start into the top
// frame of the app-private origin before any page script runs.
//
// It defines window.__MORVANTILE_SHELL__ (the marker the page tests for):
//   invoke(command, args = {}) -> Promise
//       resolves with the command's JSON result; rejects with the error text
//       (a string).
//   listen(event, handler) -> Promise<() => void>
//       calls handler({ event, payload }) for every event of that name; the
//       promise gives the function that unsubscribes.
// Events arrive through window.__MORVANTILE_SHELL_DISPATCH__(event, payload),
// which only the shell calls.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace morvantile::framework {

inline constexpr std::string_view bridge_message_handler = "morvantile";

// The bridge script; `key` proves to the shell that a message comes from it.
std::string bridge_script(std::string_view key);

// The script that delivers one event to the page.
std::string event_dispatch_script(std::string_view event, const nlohmann::json& payload);

}  // namespace morvantile::framework
