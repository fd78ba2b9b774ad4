// The clock a sign-in is timed by; tests put in their own.
#pragma once

#include <chrono>
#include <functional>

namespace morvantile::auth {

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

inline std::chrono::steady_clock::time_point system_monotonic_now() { return std::chrono::steady_clock::now(); }

}  // namespace morvantile::auth
