#pragma once
#include "app/app_context.hpp"

namespace morvantile::timers {

void add_timer_preset_routes(app::AppContext& app);

}  // namespace morvantile::timers
