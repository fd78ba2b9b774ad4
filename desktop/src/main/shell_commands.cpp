#include "main/shell_commands.h"

#include "window/zoom_command.h"

namespace morvantile {

CommandTable shell_commands(ShellState& state, std::function<void()> leave) {
  CommandTable table;
  table.add("zoom", [&state](const nlohmann::json& args, CallerWebview& caller, Reply reply) {
    auto step = window::zoom_step_argument(args);
    if (auto* error = std::get_if<CommandError>(&step)) {
      reply(*error);
      return;
    }
    reply(window::zoom(state.zoom, caller, std::get<std::int8_t>(step)));
  });
  table.add("quit", [leave = std::move(leave)](const nlohmann::json&, CallerWebview&, Reply reply) {
    leave();
    reply(nlohmann::json(nullptr));
  });
  return table;
}

}  // namespace morvantile
