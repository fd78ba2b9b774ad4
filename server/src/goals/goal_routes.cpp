// Goals: the account's list in its own order with each goal's live status,
// one goal, its series of periods, creating, changing (or archiving),
// deleting and moving goals, and resolving the subjects a form names.
#include "goals/goal_routes.hpp"

#include "app/area_routes.hpp"
#include "goals/goal_record.hpp"
#include "http/paging.hpp"
#include "store/manual_order.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::goals {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

std::string goal_id_of(const Request& request) { return text::lower_case(request.path_param("goalId")); }

std::optional<store::Row> find_goal(store::AccountScope& scope, const std::string& id) {
  if (!store::is_uuid(id)) return std::nullopt;
  return scope.query_one(
      std::string("SELECT ") + goal_columns + " FROM goals g WHERE g.account_id = :account AND g.id = :id",
      {{"id", id}});
}

store::Row require_goal(store::AccountScope& scope, const std::string& id) {
  auto row = find_goal(scope, id);
  if (!row) throw goal_not_found();
  return *row;
}

std::optional<bool> query_flag(const Request& request, const char* name) {
  auto value = request.query_param(name);
  if (!value) return std::nullopt;
  if (*value == "true") return true;
  if (*value == "false") return false;
  throw http::Problem::invalid(name, "This is true or false.");
}

Response list_goals(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  std::string condition = query_flag(request, "archivedOnly").value_or(false) ? " AND g.archived_at IS NOT NULL"
                                                                              : " AND g.archived_at IS NULL";
  store::Params extra;
  if (auto source = request.query_param("source")) {
    condition += " AND g.source = :source";
    extra.emplace_back("source", *source);
  }
  if (query_flag(request, "untagged").value_or(false)) condition += " AND g.tag_id IS NULL";
  for (const auto& [param, column] : std::vector<std::pair<const char*, const char*>>{
           {"metricId", "metric_id"}, {"planId", "plan_id"}, {"exerciseId", "exercise_id"}}) {
    if (auto id = request.query_param(param)) {
      condition += std::string(" AND g.") + column + " = :" + column;
      extra.emplace_back(column, text::lower_case(*id));
    }
  }
  const auto zone = time::ZoneDays::of_account(scope);
  const auto context = goal_context(scope, zone);
  json items = json::array();
  for (const auto& row :
       scope.query(std::string("SELECT ") + goal_columns + " FROM goals g WHERE g.account_id = :account" + condition +
                       page.after_clause({"g.position", "g.id"}, http::SortOrder::ascending) +
                       " ORDER BY g.position, g.id LIMIT :limit",
                   page.params(extra)))
    items.push_back(goal_json(scope, row, context));
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["position"], item["id"]});
  }));
}

Response resolve_subjects(Request& request, store::AccountScope& scope) {
  GoalSubject subject;
  auto id_param = [&](const char* name) -> std::optional<std::string> {
    auto value = request.query_param(name);
    if (!value || value->empty()) return std::nullopt;
    auto id = text::lower_case(*value);
    return store::is_uuid(id) ? std::optional(id) : std::nullopt;
  };
  subject.metric_id = id_param("metricId");
  subject.project_id = id_param("projectId");
  subject.tag_id = id_param("tagId");
  subject.plan_id = id_param("planId");
  subject.exercise_id = id_param("exerciseId");
  json out = {{"metric", nullptr}, {"project", nullptr}, {"tag", nullptr}, {"plan", nullptr}, {"exercise", nullptr}};
  for (const auto* source : GoalSources::all()) source->subjects(scope, subject, out);
  return Response::json(out);
}

Response read_goal(Request& request, store::AccountScope& scope) {
  const auto row = require_goal(scope, goal_id_of(request));
  const auto zone = time::ZoneDays::of_account(scope);
  return Response::json(goal_json(scope, row, goal_context(scope, zone)));
}

Response goal_series(Request& request, store::AccountScope& scope) {
  const auto settings = settings_of(require_goal(scope, goal_id_of(request)));
  const auto zone = time::ZoneDays::of_account(scope);
  const auto context = goal_context(scope, zone);
  auto date_param = [&](const char* name, Day otherwise) {
    auto text = request.query_param(name);
    if (!text) return otherwise;
    auto day = time::parse_date(*text);
    if (!day) throw http::Problem::invalid(name, "Enter a date as YYYY-MM-DD.");
    return *day;
  };
  const auto from = date_param("from", settings.window.starts_on);
  const auto to = date_param("to", context.today);
  if (to < from) throw http::Problem::invalid("to", "The end is on or after the start.");
  return Response::json({{"buckets", series_json(period_values(scope, settings, zone, context.week_start, from, to))}});
}

void write_settings(store::AccountScope& scope, const std::string& id, const GoalSettings& settings, bool insert) {
  auto params = settings_params(settings);
  std::string columns, values, assignments;
  for (const auto& [column, value] : params) {
    columns += ", " + column;
    values += ", :" + column;
    assignments += ", " + column + " = :" + column;
  }
  params.emplace_back("id", id);
  params.emplace_back("now", store::now_text());
  if (insert) {
    auto last = scope.query_one("SELECT MAX(position) AS top FROM goals WHERE account_id = :account");
    params.emplace_back("position", last && !last->is_null("top") ? last->integer("top") + 1 : 0);
    scope.exec("INSERT INTO goals (id, account_id, position, created_at, updated_at" + columns +
                   ") VALUES (:id, :account, :position, :now, :now" + values + ")",
               std::move(params));
  } else {
    scope.exec("UPDATE goals SET updated_at = :now" + assignments + " WHERE account_id = :account AND id = :id",
               std::move(params));
  }
}

Response create_goal(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  GoalSettings settings;
  read_settings(body, scope, settings);
  body.finish();
  const auto id = store::new_uuid();
  write_settings(scope, id, settings, true);
  const auto zone = time::ZoneDays::of_account(scope);
  return Response::json(goal_json(scope, require_goal(scope, id), goal_context(scope, zone)), 201);
}

Response update_goal(Request& request, store::AccountScope& scope) {
  const auto id = goal_id_of(request);
  auto settings = settings_of(require_goal(scope, id));
  http::JsonBody body(request);
  const auto archived = body.boolean("archived");
  const bool changes_settings = !body.json().empty() && !(body.json().size() == 1 && body.has("archived"));
  if (changes_settings) read_settings(body, scope, settings);
  body.finish();
  if (changes_settings) write_settings(scope, id, settings, false);
  if (archived)
    scope.exec(
        "UPDATE goals SET archived_at = :at, updated_at = :now WHERE account_id = :account AND id = :id",
        {{"id", id}, {"at", *archived ? store::Value(store::now_text()) : store::Value()}, {"now", store::now_text()}});
  const auto zone = time::ZoneDays::of_account(scope);
  return Response::json(goal_json(scope, require_goal(scope, id), goal_context(scope, zone)));
}

Response delete_goal(Request& request, store::AccountScope& scope) {
  const auto id = goal_id_of(request);
  if (!store::is_uuid(id) ||
      scope.exec("DELETE FROM goals WHERE account_id = :account AND id = :id", {{"id", id}}) != 1)
    throw goal_not_found();
  return Response::no_content();
}

Response move_goal(Request& request, store::AccountScope& scope) {
  const auto id = goal_id_of(request);
  http::JsonBody body(request);
  auto index = body.integer("index", http::Presence::required);
  if (index && *index < 0) body.fail("index", "invalid", "A place is 0 or more.");
  body.finish();
  const auto row = require_goal(scope, id);
  if (!row.is_null("archived_at")) throw http::Problem::conflict("Archived goals cannot be moved.");
  store::move_to_index(scope, "goals", id, *index);
  return Response::no_content();
}

}  // namespace

void add_goal_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/goals", list_goals);
  routes.read("GET", "/api/goals/subjects", resolve_subjects);
  routes.read("GET", "/api/goals/{goalId}", read_goal);
  routes.read("GET", "/api/goals/{goalId}/series", goal_series);
  routes.write("POST", "/api/goals", create_goal);
  routes.write("PATCH", "/api/goals/{goalId}", update_goal);
  routes.write("DELETE", "/api/goals/{goalId}", delete_goal);
  routes.write("POST", "/api/goals/{goalId}/move", move_goal);
}

}  // namespace morvantile::goals
