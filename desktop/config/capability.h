// The one capability the page runs under: which windows' pages may call the
// shell. Commands are accepted only from the main frame of a listed window
// while it shows the app-private origin.
#pragma once

#include <array>
#include <string_view>

namespace morvantile::config {

struct Capability {
  std::string_view identifier;
  std::string_view description;
  std::array<std::string_view, 1> windows;
};

inline constexpr Capability page_capability{
    .identifier = "morvantile-desktop",
    .description = "Morvantile's desktop app: the web app in a native window",
    .windows = {"main"},
};

}  // namespace morvantile::config
