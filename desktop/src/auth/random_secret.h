// One verifier or state of a desktop sign-in: 32 bytes from the operating
// system's random source, unpadded base64url (43 characters).
#pragma once

#include <optional>
#include <string>

namespace morvantile::auth {

// Nothing when the random source cannot be read.
std::optional<std::string> random_secret();

}  // namespace morvantile::auth
