#pragma once
// The route groups of the metrics area, each in its own file.
#include "app/app_context.hpp"

namespace morvantile::metrics {

void add_unit_routes(app::AppContext& app);        // built-in and own units
void add_metric_routes(app::AppContext& app);      // metrics, their order and settings; installs the others
void add_metric_log_routes(app::AppContext& app);  // entries and day values

}  // namespace morvantile::metrics
