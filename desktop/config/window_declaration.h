// The windows the shell may create, declared at build time. None is created
// automatically: the setup step builds each one so its handlers can be attached.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace morvantile::config {

struct WindowDeclaration {
  std::string_view label;
  std::string_view title;
  std::string_view start_path;  // on the app-private origin
  int width;
  int height;
  int min_width;
  int min_height;
  bool resizable;
  bool decorated;
};

// Every declared window.
std::span<const WindowDeclaration> window_declarations();

// The declaration with this label, if there is one.
std::optional<WindowDeclaration> find_window_declaration(std::string_view label);

}  // namespace morvantile::config
