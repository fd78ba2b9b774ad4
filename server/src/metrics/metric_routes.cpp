// Metrics: the account's list in its own order, creating one on a unit,
// its settings (a new unit of the same kind converts the entries), archive,
// delete and moves.
#include "metrics/metric_routes.hpp"

#include <map>

#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "metrics/metric_records.hpp"
#include "metrics/metric_text.hpp"
#include "store/like_pattern.hpp"
#include "store/manual_order.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::metrics {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Both limits count code points after trimming, as bounded_text measures them.
constexpr std::size_t max_description = 10000;
constexpr std::size_t max_statement = 300;

std::string metric_id_of(const Request& request) { return text::lower_case(request.path_param("metricId")); }

// `true`, `false`, or absent; anything else is a field error.
std::optional<bool> query_flag(const Request& request, const std::string& name) {
  // Absent is kept apart from false so that the caller picks the default. The match is exact: "1"
  // or "True" is an error.
  auto value = request.query_param(name);
  if (!value) return std::nullopt;
  if (*value == "true") return true;
  if (*value == "false") return false;
  throw http::Problem::invalid(name, "This is true or false.");
}

// Each filter adds an " AND ..." piece to `condition` and, where it has a value, a parameter to
// `extra`. metric_query puts the pieces after its account test, and page.params joins `extra` with
// the paging values.
Response list_metrics(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  // Lower-cased because it is matched against name_key, which is stored lower-cased. A search of
  // only spaces trims to nothing and adds no filter.
  const auto q = text::lower_case(text::trim_white_space(request.query_param("q").value_or("")));
  const bool archived_only = query_flag(request, "archivedOnly").value_or(false);
  const bool include_archived = query_flag(request, "includeArchived").value_or(false);
  const bool unlinked = query_flag(request, "unlinked").value_or(false);
  const auto unit_kind = request.query_param("unitKind");
  if (unit_kind && !is_unit_kind(*unit_kind)) throw http::Problem::invalid("unitKind", "Choose a unit kind.");
  std::string condition;
  store::Params extra;
  // archivedOnly wins when both flags are sent. With neither, archived metrics are left out.
  if (archived_only)
    condition += " AND m.archived_at IS NOT NULL";
  else if (!include_archived)
    condition += " AND m.archived_at IS NULL";
  if (unlinked) condition += " AND m.project_id IS NULL";
  if (!q.empty()) {
    // The escape character has to be the one contains_pattern puts before wildcards in the typed
    // text.
    condition += " AND m.name_key LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", store::contains_pattern(q));
  }
  if (unit_kind) {
    condition += " AND u.kind = :kind";
    extra.emplace_back("kind", *unit_kind);
  }
  // The cursor columns, ORDER BY and the key taken from each item below all use position, then id.
  // The id keeps paging exact should two metrics share a position.
  condition +=
      page.after_clause({"m.position", "m.id"}, http::SortOrder::ascending) + " ORDER BY m.position, m.id LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(metric_query(condition), page.params(extra)))
    items.push_back(metric_record(row).json);
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["position"], item["id"]});
  }));
}

// Only likert metrics carry a statement, and for them it is required. For another kind the result
// is empty and a sent statement is ignored without an error.
std::optional<std::string> read_statement(http::JsonBody& body, const std::string& kind) {
  if (kind != "likert") return std::nullopt;
  auto typed = body.string("statement", http::Presence::required);
  if (!typed) return std::nullopt;
  auto statement = bounded_text(body, "statement", *typed, 1, max_statement);
  return statement;
}

Response create_metric(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  // Only `description` starts with a value, the empty string. `name` stays empty until a valid one
  // is read.
  std::optional<std::string> name, description = std::string();
  if (auto typed = body.string("name", http::Presence::required)) name = bounded_text(body, "name", *typed, 1, 100);
  if (auto typed = body.string("description"))
    description = bounded_text(body, "description", *typed, 0, max_description);
  auto unit_id = body.string("unitId", http::Presence::required);
  std::optional<store::Row> unit;
  if (unit_id) {
    unit = find_unit(scope, text::lower_case(*unit_id));
    if (!unit) body.fail("unitId", "not_found", "Choose a unit");
  }
  auto several = body.boolean("allowMultiplePerDay");
  auto rule = body.string("dailyAgg");
  std::optional<std::string> statement;
  // The defaults and the allowed daily rules depend on the unit's kind, so these checks wait for a
  // known unit. Without one, the error on "unitId" already stops the request.
  if (unit) {
    const auto kind = unit->text("unit_kind");
    const auto defaults = defaults_for(kind);
    if (!several) several = defaults.allow_multiple_per_day;
    if (rule && !rule_fits_kind(*rule, kind))
      body.fail("dailyAgg", "invalid", "Choose how a day adds up for this unit.");
    if (!rule) rule = defaults.daily_rule;
    statement = read_statement(body, kind);
  }
  // The insert dereferences name, unit, several and rule, so nothing may pass this point with an
  // error on the body. Where no error is recorded, all four have been set by the request or by the
  // defaults.
  body.finish();
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  // MAX over no rows yields a row holding null, which gives the first metric position 0. With a
  // highest position of 4 the new one gets 5. Archived metrics count too, as the query does not
  // leave them out.
  auto last = scope.query_one("SELECT MAX(position) AS top FROM metrics WHERE account_id = :account");
  const auto position = last && !last->is_null("top") ? last->integer("top") + 1 : 0;
  scope.exec(
      "INSERT INTO metrics (id, account_id, position, name, name_key, description, unit_id, allow_multiple_per_day, "
      "daily_agg, statement, created_at, updated_at) VALUES (:id, :account, :position, :name, :key, :description, "
      ":unit, :several, :rule, :statement, :now, :now)",
      {{"id", id},
       {"position", position},
       {"name", *name},
       {"key", text::lower_case(*name)},
       {"description", *description},
       {"unit", unit->text("unit_id")},
       {"several", *several},
       {"rule", *rule},
       {"statement", statement},
       {"now", now}});
  // Read back through the joined query, so the reply includes the unit and has the same form as
  // read_metric.
  return Response::json(require_metric(scope, id).json, 201);
}

Response read_metric(Request& request, store::AccountScope& scope) {
  return Response::json(require_metric(scope, metric_id_of(request)).json);
}

// Fields are checked first and gathered in `changes`; no SQL writes anything until finish() has
// passed. One refused field therefore leaves the metric and its entries as they were.
Response update_metric(Request& request, store::AccountScope& scope) {
  const auto id = metric_id_of(request);
  const auto metric = require_metric(scope, id);
  http::JsonBody body(request);
  // The keys are written into the UPDATE as column names, so they must be names fixed here, never
  // text from the request.
  std::map<std::string, store::Value> changes;  // column -> new value
  if (auto typed = body.string("name"))
    if (auto name = bounded_text(body, "name", *typed, 1, 100)) {
      // Name and key change together; the search in list_metrics would otherwise go on matching
      // the old name.
      changes["name"] = *name;
      changes["name_key"] = text::lower_case(*name);
    }
  if (auto typed = body.string("description"))
    if (auto description = bounded_text(body, "description", *typed, 0, max_description))
      changes["description"] = *description;
  // Declared outside the block because the entry conversion after finish() needs its scale.
  std::optional<store::Row> new_unit;
  if (auto unit_id = body.string("unitId")) {
    new_unit = find_unit(scope, text::lower_case(*unit_id));
    if (!new_unit)
      body.fail("unitId", "not_found", "Choose a unit");
    else if (new_unit->text("unit_kind") != metric.unit.kind)
      body.fail("unitId", "invalid", "Choose a unit of the same kind.");
    else
      changes["unit_id"] = new_unit->text("unit_id");
  }
  if (auto several = body.boolean("allowMultiplePerDay")) changes["allow_multiple_per_day"] = *several;
  // Checked against the current kind, which holds even if the unit changes in the same request,
  // since a new unit must be of the same kind.
  if (auto rule = body.string("dailyAgg")) {
    if (rule_fits_kind(*rule, metric.unit.kind))
      changes["daily_agg"] = *rule;
    else
      body.fail("dailyAgg", "invalid", "Choose how a day adds up for this unit.");
  }
  if (body.has("statement") && metric.unit.kind == "likert")
    if (auto statement = read_statement(body, metric.unit.kind)) changes["statement"] = *statement;
  // Null removes the link to a project; any other value is refused.
  if (body.has("projectId") && !body.is_null("projectId"))
    body.fail("projectId", "not_found", "This project does not exist.");
  else if (body.has("projectId"))
    changes["project_id"] = nullptr;
  if (auto archived = body.boolean("archived")) {
    // An empty Value clears the column and so brings the metric back to the active list.
    changes["archived_at"] = *archived ? store::Value(store::now_text()) : store::Value();
    // Archiving a metric unlinks it from its project.
    if (*archived) changes["project_id"] = nullptr;
  }
  body.finish();
  // Entries are stored in the metric's own unit, so their numbers must change along with unit_id.
  // The formula goes through the common base: value * factor + offset with the old scale, then the
  // reverse with the new one. With offsets of 0, an entry of 2 going from factor 1000 to factor 1
  // becomes (2 * 1000 + 0 - 0) / 1 = 2000.
  if (new_unit) {
    const auto to = unit_scale(*new_unit);
    scope.exec(
        "UPDATE metric_logs SET value = (value * :from_factor + :from_offset - :to_offset) / :to_factor "
        "WHERE account_id = :account AND metric_id = :id",
        {{"id", id},
         {"from_factor", metric.unit.factor},
         {"from_offset", metric.unit.offset},
         {"to_factor", to.factor},
         {"to_offset", to.offset}});
  }
  // Starting with updated_at keeps the SET list from being empty, so a body without changes is
  // still a valid UPDATE and only renews that time.
  std::string assignments = "updated_at = :now";
  store::Params params{{"id", id}, {"now", store::now_text()}};
  for (auto& [column, value] : changes) {
    // Each column name serves as its parameter name too: changes["name"] yields ", name = :name".
    // Keys named "id" or "now" would clash with the two parameters set above.
    assignments += ", " + column + " = :" + column;
    params.emplace_back(column, std::move(value));
  }
  scope.exec("UPDATE metrics SET " + assignments + " WHERE account_id = :account AND id = :id", std::move(params));
  return Response::no_content();
}

// The row count stands in for a separate lookup: an id that is unknown or belongs to another
// account deletes nothing and gets the same 404.
Response delete_metric(Request& request, store::AccountScope& scope) {
  const auto id = metric_id_of(request);
  // Entries go with the metric (ON DELETE CASCADE).
  if (!store::is_uuid(id) ||
      scope.exec("DELETE FROM metrics WHERE account_id = :account AND id = :id", {{"id", id}}) != 1)
    throw metric_not_found();
  return Response::no_content();
}

// Places the metric at `index` among the active metrics.
Response move_metric(Request& request, store::AccountScope& scope) {
  const auto id = metric_id_of(request);
  http::JsonBody body(request);
  auto index = body.integer("index", http::Presence::required);
  if (index && *index < 0) body.fail("index", "invalid", "A place is 0 or more.");
  // Must come before `*index` is used below. It also means that a bad index is reported before a
  // missing metric, the reverse of update_metric.
  body.finish();
  const auto metric = require_metric(scope, id);
  // The place is counted among active metrics, where an archived one has none. metric_record gives
  // "archivedAt" as null for active metrics.
  if (!metric.json["archivedAt"].is_null()) throw http::Problem::conflict("Archived metrics cannot be moved.");
  store::move_to_index(scope, "metrics", id, *index);
  return Response::no_content();
}

}  // namespace

// One call installs the whole area, since it goes on to the unit and entry routes. Calling those
// two separately as well would register their paths twice.
void add_metric_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/metrics", list_metrics);
  routes.write("POST", "/api/metrics", create_metric);
  routes.read("GET", "/api/metrics/{metricId}", read_metric);
  routes.write("PATCH", "/api/metrics/{metricId}", update_metric);
  routes.write("DELETE", "/api/metrics/{metricId}", delete_metric);
  routes.write("POST", "/api/metrics/{metricId}/move", move_metric);
  add_unit_routes(app);
  add_metric_log_routes(app);
}

}  // namespace morvantile::metrics
