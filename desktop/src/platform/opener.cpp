#include "opener.h"

#include <gio/gio.h>

namespace morvantile::platform {

std::optional<std::string> launch_default_handler(std::string_view url) {
  std::string text(url);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) return std::nullopt;
  std::string message = error ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

bool is_link_hook_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

}  // namespace morvantile::platform
