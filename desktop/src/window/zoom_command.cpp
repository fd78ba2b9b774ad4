#include "window/zoom_command.h"

#include <limits>

#include "window/zoom_step.h"

namespace morvantile::window {

std::variant<std::int8_t, CommandError> zoom_step_argument(const nlohmann::json& args) {
  constexpr auto expected = "an integer from -128 to 127";
  auto it = args.find("step");
  if (it == args.end() || !it->is_number_integer()) return argument_error("zoom", "step", expected);
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int8_t>::max())) {
      return argument_error("zoom", "step", expected);
    }
  } else {
    auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<std::int8_t>::min() || value > std::numeric_limits<std::int8_t>::max()) {
      return argument_error("zoom", "step", expected);
    }
  }
  return static_cast<std::int8_t>(it->get<std::int64_t>());
}

CommandResult zoom(Zoom& state, CallerWebview& caller, std::int8_t step) {
  std::lock_guard guard(state.lock);
  state.factor = next_zoom(state.factor, step);
  if (auto error = caller.set_zoom(state.factor)) return CommandError::framework(*error);
  return nlohmann::json(nullptr);
}

}  // namespace morvantile::window
