#pragma once
// Route registrations of the flashcards area, one per file.
#include "app/app_context.hpp"

namespace morvantile::flashcards {

void add_card_routes(app::AppContext& app);
void add_tag_routes(app::AppContext& app);
void add_review_routes(app::AppContext& app);
void add_stats_routes(app::AppContext& app);

}  // namespace morvantile::flashcards
