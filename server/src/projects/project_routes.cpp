// Projects: the paged list in the user's order, create, rename, archive,
// delete, moving a project in the list, and changing its columns.
#include "projects/project_routes.hpp"

#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "projects/board_layout.hpp"
#include "projects/project_records.hpp"
#include "store/like_pattern.hpp"
#include "store/manual_order.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <algorithm>

namespace morvantile::projects {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

// A query flag: "true" or "false"; anything else is refused.
bool query_flag(const Request& request, const std::string& name) {
  // A flag that is absent counts as false.
  auto value = request.query_param(name);
  if (!value || *value == "false") return false;
  if (*value == "true") return true;
  throw Problem::invalid(name, "Use true or false.");
}

// Live projects are listed by default; archived=true lists the archived ones alone and takes
// precedence over includeArchived.
Response list_projects(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const bool only_archived = query_flag(request, "archived");
  const bool include_archived = query_flag(request, "includeArchived");
  // Lower-cased in the same way as name_key when it is written, so the search ignores case. A
  // query of spaces alone sets no filter.
  const auto q = text::lower_case(text::trim_white_space(request.query_param("q").value_or("")));
  std::string sql = "SELECT id, position FROM projects WHERE account_id = :account";
  if (only_archived)
    sql += " AND archived_at IS NOT NULL";
  else if (!include_archived)
    sql += " AND archived_at IS NULL";
  store::Params extra;
  if (!q.empty()) {
    // The escape character named here has to agree with the one contains_pattern puts before
    // wildcards in the typed text.
    sql += " AND name_key LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", store::contains_pattern(q));
  }
  // The id settles equal positions, so the order is total and a page can continue exactly after
  // the last pair of position and id.
  sql += page.after_clause({"position", "id"}, http::SortOrder::ascending) + " ORDER BY position, id LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) {
    auto project = project_json(scope, row.text("id"), false);
    // Added just for the paging cursor, because project_json does not include it.
    project["position"] = row.integer("position");
    items.push_back(std::move(project));
  }
  auto answer = page.answer(std::move(items), [](const json& item) { return json::array({item["position"], item["id"]}); });
  // Removed once page.answer has read it for the cursor; erasing it earlier would leave the cursor
  // without its first value.
  for (auto& item : answer["items"]) item.erase("position");
  return Response::json(answer);
}

Response create_project(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto name = read_project_name(body, http::Presence::required);
  auto statuses = read_statuses(body);
  body.finish();
  // The maximum covers archived projects too, so a new project comes after all of them. An account
  // without projects gets NULL from MAX and starts at 0.
  auto last = scope.query_one("SELECT MAX(position) AS last FROM projects WHERE account_id = :account");
  const auto position = last && !last->is_null("last") ? last->integer("last") + 1 : 0;
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  // name_key is the lower-case copy that list_projects searches. It must be written whenever the
  // name is, as rename_project does too.
  scope.exec(
      "INSERT INTO projects (id, account_id, name, name_key, statuses, position, created_at, updated_at) "
      "VALUES (:id, :account, :name, :key, :statuses, :position, :now, :now)",
      {{"id", id},
       {"name", *name},
       {"key", text::lower_case(*name)},
       {"statuses", json(*statuses).dump()},
       {"position", position},
       {"now", now}});
  return Response::json(project_json(scope, id, true), 201);
}

Response get_project(Request& request, store::AccountScope& scope) {
  return Response::json(project_json(scope, path_id(request, "projectId"), true));
}

Response rename_project(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto name = read_project_name(body, http::Presence::optional);
  body.finish();
  // Without a name in the body nothing is written, not even updated_at, and the project is
  // answered as it stands.
  if (name)
    scope.exec("UPDATE projects SET name = :name, name_key = :key, updated_at = :now WHERE account_id = :account "
               "AND id = :id",
               {{"name", *name}, {"key", text::lower_case(*name)}, {"now", store::now_text()}, {"id", project.id}});
  return Response::json(project_json(scope, project.id, true));
}

Response set_project_archived(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto archived = body.boolean("archived", http::Presence::required);
  body.finish();
  // Archiving twice keeps the first instant.
  if (*archived != project.archived_at.has_value()) {
    const auto now = store::now_text();
    // The empty Value clears archived_at on restoring; a filled archived_at is what marks a
    // project as archived.
    scope.exec("UPDATE projects SET archived_at = :archived, updated_at = :now WHERE account_id = :account AND id = :id",
               {{"archived", *archived ? store::Value(now) : store::Value()}, {"now", now}, {"id", project.id}});
  }
  return Response::json(project_json(scope, project.id, true));
}

Response delete_project(Request& request, store::AccountScope& scope) {
  // Its cards go with it (ON DELETE CASCADE).
  if (scope.exec("DELETE FROM projects WHERE account_id = :account AND id = :id",
                 {{"id", path_id(request, "projectId")}}) != 1)
    throw project_not_found();
  return Response::no_content();
}

// `index` counts places in the list of projects that are not archived, as the
// page shows it; archived projects keep their places around them.
Response move_project(Request& request, store::AccountScope& scope) {
  // Loaded first so that a project the account does not have answers not-found before any order is
  // changed.
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto index = body.integer("index", http::Presence::required);
  if (index && *index < 0) body.fail("index", "invalid", "The index is 0 or more.");
  body.finish();
  store::move_to_index(scope, "projects", project.id, *index);
  return Response::json(project_json(scope, project.id, false));
}

Response set_statuses(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto statuses = read_statuses(body);
  auto renames_json = body.object("renames");
  std::map<std::string, std::string> renames;
  // Rename targets are checked against the new columns, so this waits until those have been read
  // without an error.
  if (renames_json && statuses) {
    for (const auto& [from, to] : renames_json->items()) {
      if (!to.is_string()) {
        body.fail("renames", "invalid_type", "Each rename names the new column.");
        break;
      }
      // Trimmed like the names from read_statuses, or a target with a stray space would not be
      // found among them.
      const auto target = text::trim_white_space(to.get<std::string>());
      if (std::find(statuses->begin(), statuses->end(), target) == statuses->end()) {
        body.fail("renames", "invalid", "“" + target + "” is not one of the new columns.");
        break;
      }
      // A column renamed to itself is simply kept. Leaving it in would make reshape treat its
      // cards as joining, and they could end up behind those of another column.
      if (target != from) renames[from] = target;
    }
  }
  body.finish();
  // Drops renames whose old name is not a current column. BoardLayout::reshape would ignore them,
  // but the archived cards below are matched by status alone, and one left from a long removed
  // column would be moved by mistake.
  for (auto it = renames.begin(); it != renames.end();)
    it = std::find(project.statuses.begin(), project.statuses.end(), it->first) == project.statuses.end()
             ? renames.erase(it)
             : std::next(it);
  // Loaded with the old columns, because the cards still carry the old names at this point.
  auto layout = BoardLayout::load(scope, project.id, project.statuses);
  auto orphaned = layout.reshape(*statuses, renames);
  // Thrown before save, so a refused change writes nothing. Just one column is reported, the first
  // by name, as the map is sorted. Archived cards do not block the removal: they are not in the
  // layout, and restoring one later puts it in the first column.
  if (!orphaned.empty()) {
    const auto& [column, count] = *orphaned.begin();
    throw Problem::conflict("“" + column + "” has " + std::to_string(count) + (count == 1 ? " card." : " cards."))
        .with("column", column)
        .with("itemCount", count);
  }
  layout.save(scope);
  // Archived cards follow their column's rename, so they come back where it went.
  std::map<std::string, std::vector<std::string>> archived_by_status;
  // All ids are gathered by their old status before the first update, so each card is renamed
  // once. With A and B swapped, updating column by column would move the cards of A to B and then
  // back again with those of B.
  for (const auto& row : scope.query("SELECT id, status FROM project_items WHERE account_id = :account "
                                     "AND project_id = :project AND archived_at IS NOT NULL",
                                     {{"project", project.id}}))
    if (renames.count(row.text("status"))) archived_by_status[row.text("status")].push_back(row.text("id"));
  // Changes the status alone: the archived card keeps its updated_at, unlike the live cards
  // written by save.
  for (const auto& [from, ids] : archived_by_status)
    for (const auto& id : ids)
      scope.exec("UPDATE project_items SET status = :status WHERE account_id = :account AND id = :id",
                 {{"status", renames.at(from)}, {"id", id}});
  scope.exec("UPDATE projects SET statuses = :statuses, updated_at = :now WHERE account_id = :account AND id = :id",
             {{"statuses", json(*statuses).dump()}, {"now", store::now_text()}, {"id", project.id}});
  return Response::json(project_json(scope, project.id, true));
}

}  // namespace

// The two listing and reading routes go through read; all the others change rows and go through
// write.
void add_project_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/projects", list_projects);
  routes.write("POST", "/api/projects", create_project);
  routes.read("GET", "/api/projects/{projectId}", get_project);
  routes.write("PATCH", "/api/projects/{projectId}", rename_project);
  routes.write("PUT", "/api/projects/{projectId}/archived", set_project_archived);
  routes.write("DELETE", "/api/projects/{projectId}", delete_project);
  routes.write("POST", "/api/projects/{projectId}/move", move_project);
  routes.write("PUT", "/api/projects/{projectId}/statuses", set_statuses);
}

}  // namespace morvantile::projects
