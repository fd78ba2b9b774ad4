#include "auth/listen.h"

#include "platform/log.h"

namespace morvantile::auth {

void listen(platform::LinkScheme& links, const platform::LinkRegistration& registration,
            platform::LinkScheme::Subscriber on_link) {
  if (auto error = platform::register_link_scheme(registration)) {
    platform::log("auth", platform::LogLevel::warn, "couldn't register morvantile:// links: " + *error);
  }
  links.on_new_link(std::move(on_link));
}

}  // namespace morvantile::auth
