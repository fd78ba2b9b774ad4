#pragma once
#include "app/app_context.hpp"

namespace morvantile::goals {

void add_goal_routes(app::AppContext& app);  // goals, their status, series and subjects

}  // namespace morvantile::goals
