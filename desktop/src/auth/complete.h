// Matching an incoming link against the pending sign-in.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "auth/hand_off.h"
#include "main/shell_state.h"

namespace morvantile::auth {

// How long a started sign-in accepts its link, this long included.
inline constexpr std::chrono::seconds sign_in_lifetime{1800};

// The hand-off for a sign-in link whose state matches a pending sign-in that
// is not older than the lifetime; the pending sign-in is used up then. Any
// other link leaves `sign_in` as it was and gives nothing.
std::optional<HandOff> complete(SignIn& sign_in, std::string_view url, std::chrono::steady_clock::time_point now);

}  // namespace morvantile::auth
