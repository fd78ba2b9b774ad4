// The system-browser opener: hands addresses to the user's default handler
// for their scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvantile::platform {

// Starts the default handler; the error text when that fails.
std::optional<std::string> launch_default_handler(std::string_view url);

// Schemes the page link hook may ask the opener to open.
bool is_link_hook_scheme(std::string_view scheme);

// The page command through which the link hook reaches the opener.
inline constexpr std::string_view open_url_command = "opener:open_url";

}  // namespace morvantile::platform
