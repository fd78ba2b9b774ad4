#pragma once
// Route installers of the feedback area.
#include "app/app_context.hpp"

namespace morvantile::feedback {

void add_feedback_routes(app::AppContext& app);
void add_poll_routes(app::AppContext& app);

}  // namespace morvantile::feedback
