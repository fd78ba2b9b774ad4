// The opener's page link hook: a window click listener that runs after the
// page's own document listeners. A primary-button click without Meta or Alt
// on a link whose target is _blank (its own or the document base's), or with
// Ctrl or Shift held, goes to the system browser when the address is http,
// https, mailto or tel; the click is then cancelled.
#pragma once

#include <string>

namespace morvantile::platform {

std::string page_link_hook_script();

}  // namespace morvantile::platform
