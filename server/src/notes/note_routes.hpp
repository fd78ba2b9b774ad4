#pragma once
// The route groups of the notes area, each in its own file.
#include "app/app_context.hpp"

namespace morvantile::notes {

void add_note_routes(app::AppContext& app);         // create, read, save, trash, restore, purge
void add_note_tree_routes(app::AppContext& app);    // tree snapshot and folder listings
void add_note_folder_routes(app::AppContext& app);  // folders and their trash
void add_note_tag_routes(app::AppContext& app);     // tags with colours
void add_note_trash_routes(app::AppContext& app);   // trashed notes and emptying the trash
void add_note_link_routes(app::AppContext& app);    // resolving, backlinks, outgoing links, blocks, search

}  // namespace morvantile::notes
