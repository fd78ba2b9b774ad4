// Unpadded Base64 with the URL-safe alphabet (`-` and `_`), as PKCE uses it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace morvantile::auth {

std::string base64url_unpadded(std::span<const std::uint8_t> bytes);

}  // namespace morvantile::auth
