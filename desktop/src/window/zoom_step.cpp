#include "zoom_step.h"

#include <algorithm>

namespace morvantile::window {

double next_zoom(double current, std::int8_t step) {
  if (step == 0) return 1.0;
  return std::clamp(current + (step > 0 ? 0.1 : -0.1), min_zoom, max_zoom);
}

}  // namespace morvantile::window
