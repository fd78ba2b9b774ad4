#include "platform/opener_command.h"

#include "platform/log.h"
#include "platform/opener.h"
#include "window/own_origin.h"

namespace morvantile::platform {

void add_opener_command(CommandTable& table) {
  table.add(std::string(open_url_command), [](const nlohmann::json& args, CallerWebview&, Reply reply) {
    auto it = args.find("url");
    if (it == args.end() || !it->is_string()) {
      reply(argument_error(open_url_command, "url", "an address"));
      return;
    }
    auto url = it->get<std::string>();
    if (!is_link_hook_scheme(window::scheme_of(url))) {
      reply(CommandError::opener("not allowed to open " + window::scheme_of(url) + " addresses"));
      return;
    }
    if (auto error = launch_default_handler(url)) {
      log("opener", LogLevel::warn, "couldn't open the browser: " + *error);
      reply(CommandError::opener(*error));
      return;
    }
    reply(nlohmann::json(nullptr));
  });
}

}  // namespace morvantile::platform
