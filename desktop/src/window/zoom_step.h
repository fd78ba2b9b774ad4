// Page zoom stepping: any positive step adds 0.1, any negative step takes 0.1
// away, 0 resets to 1.0; the factor stays within 0.5 and 3.0.
#pragma once

#include <cstdint>

namespace morvantile::window {

inline constexpr double min_zoom = 0.5;
inline constexpr double max_zoom = 3.0;

double next_zoom(double current, std::int8_t step);

}  // namespace morvantile::window
