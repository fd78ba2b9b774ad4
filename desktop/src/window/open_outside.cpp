#include "window/open_outside.h"

#include "platform/log.h"
#include "platform/opener.h"
#include "window/navigation_policy.h"
#include "window/own_origin.h"

namespace morvantile::window {

void open_outside(std::string_view url) {
  if (!is_external_scheme(scheme_of(url))) return;
  if (auto error = platform::launch_default_handler(url)) {
    platform::log("opener", platform::LogLevel::warn, "couldn't open the browser: " + *error);
  }
}

}  // namespace morvantile::window
