/*
 * Declares the two route functions that install_projects calls, boards before cards.
 */
#pragma once
#include "app/app_context.hpp"

namespace morvantile::projects {

void add_project_routes(app::AppContext& app);
void add_project_item_routes(app::AppContext& app);

}  // namespace morvantile::projects
