#pragma once
#include "app/app_context.hpp"

namespace morvantile::schedule {

void add_schedule_routes(app::AppContext& app);
void add_occurrence_routes(app::AppContext& app);
void add_calendar_feed_routes(app::AppContext& app);

}  // namespace morvantile::schedule
