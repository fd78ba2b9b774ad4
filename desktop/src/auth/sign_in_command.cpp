#include "auth/sign_in_command.h"

namespace morvantile::auth {

void add_sign_in_command(CommandTable& commands, SignIn& sign_in, std::string web_origin, MonotonicClock clock,
                         OpenInBrowser open) {
  commands.add("start_sign_in", [&sign_in, web_origin = std::move(web_origin), clock = std::move(clock),
                                 open = std::move(open)](const nlohmann::json&, CallerWebview&, Reply reply) {
    reply(start_sign_in(sign_in, web_origin, clock(), open));
  });
}

}  // namespace morvantile::auth
