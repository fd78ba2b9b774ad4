#pragma once
#include <string>

namespace morvantile::store {

// A random (version 4) UUID in lowercase text form, from libsodium's source.
std::string new_uuid();
bool is_uuid(const std::string& text);

}  // namespace morvantile::store
