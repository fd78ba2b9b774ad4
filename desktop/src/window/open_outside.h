// Gives an http, https or mailto address to the system browser; other
// schemes are dropped without a message.
#pragma once

#include <string_view>

namespace morvantile::window {

void open_outside(std::string_view url);

}  // namespace morvantile::window
