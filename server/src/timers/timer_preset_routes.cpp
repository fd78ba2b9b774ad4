// Timer presets: the paged list in the order they were made, one preset, and
// create, replace and delete. Answers carry the linked project's name and
// card title as they are now.
#include "timers/timer_preset_routes.hpp"

#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <algorithm>
#include <array>

namespace morvantile::timers {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::size_t max_name_characters = 100;
constexpr std::int64_t max_length_seconds = 604800;
constexpr std::int64_t max_rounds = 100;

Problem preset_not_found() { return Problem::not_found("This timer no longer exists."); }

std::string preset_id(const Request& request) {
  auto id = text::lower_case(request.path_param("timerId"));
  return store::is_uuid(id) ? id : std::string();
}

const char* preset_columns =
    "SELECT t.id, t.name, t.kind, t.countdown_seconds, t.focus_seconds, t.short_break_seconds, t.long_break_seconds, "
    "t.rounds, t.project_id, p.name AS project_name, t.project_item_id, i.title AS project_item_title, t.position "
    "FROM timer_presets t LEFT JOIN projects p ON p.id = t.project_id "
    "LEFT JOIN project_items i ON i.id = t.project_item_id ";

json preset_json(const store::Row& row) {
  auto nullable = [&](const char* column) -> json {
    if (row.is_null(column)) return nullptr;
    const auto& value = row.at(column).variant();
    if (std::holds_alternative<std::string>(value)) return row.text(column);
    return row.integer(column);
  };
  return {{"id", row.text("id")},
          {"name", row.text("name")},
          {"kind", row.text("kind")},
          {"countdownSeconds", nullable("countdown_seconds")},
          {"focusSeconds", nullable("focus_seconds")},
          {"shortBreakSeconds", nullable("short_break_seconds")},
          {"longBreakSeconds", nullable("long_break_seconds")},
          {"rounds", nullable("rounds")},
          {"projectId", nullable("project_id")},
          {"projectName", nullable("project_name")},
          {"projectItemId", nullable("project_item_id")},
          {"projectItemTitle", nullable("project_item_title")}};
}

json load_preset(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string(preset_columns) + "WHERE t.account_id = :account AND t.id = :id", {{"id", id}});
  if (!row) throw preset_not_found();
  return preset_json(*row);
}

struct PresetFields {
  std::string name;
  std::string kind;
  std::optional<std::int64_t> countdown, focus, short_break, long_break, rounds;
  std::optional<std::string> project_id, project_item_id;
};

std::optional<std::int64_t> read_length(http::JsonBody& body, const char* field, const std::string& missing) {
  auto seconds = body.integer(field);
  if (!body.has(field) || body.is_null(field)) body.fail(field, "required", missing);
  if (!seconds) return std::nullopt;
  if (*seconds < 1) return body.fail(field, "too_small", "At least a second."), std::nullopt;
  if (*seconds > max_length_seconds)
    return body.fail(field, "too_large", "At most " + std::to_string(max_length_seconds / 86400) + " days."),
           std::nullopt;
  return seconds;
}

// The whole preset from a create or replace body; fields of the other kinds are left out.
PresetFields read_preset(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  PresetFields fields;
  if (auto name = body.string("name", http::Presence::required)) {
    fields.name = text::trim_white_space(*name);
    if (fields.name.empty()) body.fail("name", "required", "Give the timer a name.");
    if (text::code_points(fields.name) > max_name_characters)
      body.fail("name", "too_long", "Keep the name to 100 characters.");
  }
  static const std::array<std::string, 3> kinds = {"pomodoro", "countdown", "stopwatch"};
  if (auto kind = body.string("kind", http::Presence::required)) {
    fields.kind = *kind;
    if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
      body.fail("kind", "invalid", "A timer is a pomodoro, countdown or stopwatch.");
  }
  if (fields.kind == "countdown") fields.countdown = read_length(body, "countdownSeconds", "Set a length.");
  if (fields.kind == "pomodoro") {
    fields.focus = read_length(body, "focusSeconds", "Enter the focus length.");
    fields.short_break = read_length(body, "shortBreakSeconds", "Enter the break length.");
    fields.long_break = read_length(body, "longBreakSeconds", "Enter the break length.");
    fields.rounds = body.integer("rounds");
    if (!fields.rounds)
      body.fail("rounds", "required", "Enter a whole number of sessions.");
    else if (*fields.rounds < 1)
      body.fail("rounds", "too_small", "Enter a whole number of sessions.");
    else if (*fields.rounds > max_rounds)
      body.fail("rounds", "too_large", "At most 100 sessions.");
  }
  fields.project_id = body.string("projectId");
  fields.project_item_id = body.string("projectItemId");
  if (fields.project_id) {
    fields.project_id = text::lower_case(*fields.project_id);
    if (!store::is_uuid(*fields.project_id) ||
        !scope.query_one("SELECT id FROM projects WHERE account_id = :account AND id = :id", {{"id", *fields.project_id}}))
      body.fail("projectId", "not_found", "Choose a project.");
    else if (fields.project_item_id) {
      fields.project_item_id = text::lower_case(*fields.project_item_id);
      if (!store::is_uuid(*fields.project_item_id) ||
          !scope.query_one("SELECT id FROM project_items WHERE account_id = :account AND id = :id "
                           "AND project_id = :project",
                           {{"id", *fields.project_item_id}, {"project", *fields.project_id}}))
        body.fail("projectItemId", "not_found", "This card is not on that project's board.");
    }
  } else if (fields.project_item_id) {
    body.fail("projectId", "required", "Choose a project.");
  }
  body.finish();
  return fields;
}

store::Params preset_params(const PresetFields& fields) {
  return {{"name", fields.name},
          {"kind", fields.kind},
          {"countdown", fields.countdown},
          {"focus", fields.focus},
          {"short_break", fields.short_break},
          {"long_break", fields.long_break},
          {"rounds", fields.rounds},
          {"project", fields.project_id},
          {"item", fields.project_item_id},
          {"now", store::now_text()}};
}

Response list_presets(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  json items = json::array();
  for (const auto& row : scope.query(std::string(preset_columns) + "WHERE t.account_id = :account" +
                                         page.after_clause({"t.position", "t.id"}, http::SortOrder::ascending) +
                                         " ORDER BY t.position, t.id LIMIT :limit",
                                     page.params())) {
    auto preset = preset_json(row);
    preset["position"] = row.integer("position");
    items.push_back(std::move(preset));
  }
  auto answer = page.answer(std::move(items), [](const json& item) { return json::array({item["position"], item["id"]}); });
  for (auto& item : answer["items"]) item.erase("position");
  return Response::json(answer);
}

Response get_preset(Request& request, store::AccountScope& scope) {
  return Response::json(load_preset(scope, preset_id(request)));
}

Response create_preset(Request& request, store::AccountScope& scope) {
  const auto fields = read_preset(request, scope);
  const auto id = store::new_uuid();
  auto params = preset_params(fields);
  params.emplace_back("id", id);
  auto last = scope.query_one("SELECT MAX(position) AS last FROM timer_presets WHERE account_id = :account");
  params.emplace_back("position", last && !last->is_null("last") ? last->integer("last") + 1 : 0);
  scope.exec(
      "INSERT INTO timer_presets (id, account_id, name, kind, countdown_seconds, focus_seconds, short_break_seconds, "
      "long_break_seconds, rounds, project_id, project_item_id, position, created_at, updated_at) VALUES (:id, "
      ":account, :name, :kind, :countdown, :focus, :short_break, :long_break, :rounds, :project, :item, :position, "
      ":now, :now)",
      params);
  return Response::json(load_preset(scope, id), 201);
}

Response replace_preset(Request& request, store::AccountScope& scope) {
  const auto id = preset_id(request);
  load_preset(scope, id);
  auto params = preset_params(read_preset(request, scope));
  params.emplace_back("id", id);
  scope.exec(
      "UPDATE timer_presets SET name = :name, kind = :kind, countdown_seconds = :countdown, focus_seconds = :focus, "
      "short_break_seconds = :short_break, long_break_seconds = :long_break, rounds = :rounds, project_id = :project, "
      "project_item_id = :item, updated_at = :now WHERE account_id = :account AND id = :id",
      params);
  return Response::json(load_preset(scope, id));
}

Response delete_preset(Request& request, store::AccountScope& scope) {
  if (scope.exec("DELETE FROM timer_presets WHERE account_id = :account AND id = :id", {{"id", preset_id(request)}}) != 1)
    throw preset_not_found();
  return Response::no_content();
}

}  // namespace

void add_timer_preset_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/timers", list_presets);
  routes.read("GET", "/api/timers/{timerId}", get_preset);
  routes.write("POST", "/api/timers", create_preset);
  routes.write("PUT", "/api/timers/{timerId}", replace_preset);
  routes.write("DELETE", "/api/timers/{timerId}", delete_preset);
}

}  // namespace morvantile::timers
