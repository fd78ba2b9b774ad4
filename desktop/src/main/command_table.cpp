#include "main/command_table.h"

#include <fmt/format.h>

namespace morvantile {

void CommandTable::add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

void CommandTable::dispatch(std::string_view name, const nlohmann::json& args, CallerWebview& caller,
                            Reply reply) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    reply(CommandError::framework(fmt::format("command {} not found", name)));
    return;
  }
  if (!args.is_object()) {
    reply(CommandError::framework(fmt::format("command {} expects an object of named arguments", name)));
    return;
  }
  it->second(args, caller, std::move(reply));
}

CommandError argument_error(std::string_view command, std::string_view argument, std::string_view expected) {
  return CommandError::framework(
      fmt::format("invalid args `{}` for command `{}`: expected {}", argument, command, expected));
}

}  // namespace morvantile
