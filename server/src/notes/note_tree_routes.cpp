// The tree: the whole snapshot of folders and note summaries, one folder's
// listing page, and the expanded listing that opens chains of folders.
#include <deque>

#include "app/area_routes.hpp"
#include "http/problem.hpp"
#include "notes/folder_listing.hpp"
#include "notes/note_records.hpp"
#include "notes/note_routes.hpp"
#include "notes/tree_snapshot.hpp"

namespace morvantile::notes {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// How many levels below the asked folder an expanded listing reaches.
constexpr int max_expanded_levels = 8;

Response tree(Request&, store::AccountScope& scope) {
  return Response::bytes("application/json", tree_snapshot(scope));
}

void require_listed_folder(store::AccountScope& scope, const ListingParams& params) {
  if (params.folder_id && !load_live_folder(scope, *params.folder_id))
    throw http::Problem::not_found("This folder does not exist or is in the trash.");
}

Response children(Request& request, store::AccountScope& scope) {
  const auto params = ListingParams::from(request);
  require_listed_folder(scope, params);
  return Response::json(list_folder(scope, params));
}

// The first page of the asked folder, and along with it the first page of
// every folder that is the only subfolder on a page already sent, so a chain
// of single folders (Projects / 2026 / Autumn) opens in one request. At most
// `max_expanded_levels` levels below the asked folder are sent.
Response expanded(Request& request, store::AccountScope& scope) {
  const auto asked = ListingParams::from(request);
  require_listed_folder(scope, asked);
  json answer = json::array();
  std::deque<std::pair<ListingParams, int>> queue{{asked, 0}};
  while (!queue.empty()) {
    auto [params, level] = queue.front();
    queue.pop_front();
    auto page = list_folder(scope, params);
    const json* only_folder = nullptr;
    int folder_count = 0;
    for (const auto& item : page["items"])
      if (item["kind"] == "folder") ++folder_count, only_folder = &item;
    if (folder_count == 1 && level < max_expanded_levels) {
      ListingParams next = params;
      next.folder_id = (*only_folder)["id"].get<std::string>();
      next.page.after.reset();
      queue.emplace_back(std::move(next), level + 1);
    }
    answer.push_back(
        {{"folderId", params.folder_id ? json(*params.folder_id) : json(nullptr)}, {"page", std::move(page)}});
  }
  return Response::json(answer);
}

}  // namespace

void add_note_tree_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/notes/tree", tree);
  routes.read("GET", "/api/notes/children", children);
  routes.read("GET", "/api/notes/children/expanded", expanded);
}

}  // namespace morvantile::notes
