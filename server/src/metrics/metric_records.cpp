/*
 * Builds the SQL that reads metrics with their units and turns the rows into JSON, a unit scale
 * and a daily rule for the route handlers. metric_query selects the unit columns along with the
 * metric's own, so one row can go to unit_json, unit_scale and metric_record. require_metric joins
 * the steps: it checks the id, runs the query and returns the record or throws the 404. The SQL
 * names :account but the parameter lists here do not carry it, so it has to come from the
 * AccountScope.
 */
#include "metrics/metric_records.hpp"

#include "http/json_nullable.hpp"
#include "store/uuid.hpp"

namespace morvantile::metrics {

using http::or_null;

http::Problem metric_not_found() { return http::Problem::not_found("This metric does not exist."); }
http::Problem unit_not_found() { return http::Problem::not_found("This unit does not exist."); }
http::Problem entry_not_found() { return http::Problem::not_found("This entry does not exist."); }

// The unit_ prefix keeps these apart from the metric's own id and name when both tables are
// joined. A query using them must give the units table the alias `u`.
const char* const unit_columns =
    "u.id AS unit_id, u.account_id AS unit_account_id, u.code AS unit_code, u.name AS unit_name, "
    "u.symbol AS unit_symbol, u.kind AS unit_kind, u.factor AS unit_factor, u.offset_value AS unit_offset";

// A built-in unit belongs to no account, so its "accountId" goes out as null.
nlohmann::json unit_json(const store::Row& row) {
  return {{"id", row.text("unit_id")},         {"accountId", or_null(row.optional_text("unit_account_id"))},
          {"code", row.text("unit_code")},     {"name", row.text("unit_name")},
          {"symbol", row.text("unit_symbol")}, {"kind", row.text("unit_kind")},
          {"factor", row.real("unit_factor")}, {"offset", row.real("unit_offset")}};
}

UnitScale unit_scale(const store::Row& row) {
  return {row.text("unit_kind"), row.real("unit_factor"), row.real("unit_offset")};
}

// The brackets around the OR matter: AND binds tighter, so without them each built-in unit would
// match whatever id was asked for.
std::optional<store::Row> find_unit(store::AccountScope& scope, const std::string& unit_id) {
  if (!store::is_uuid(unit_id)) return std::nullopt;
  return scope.query_one(std::string("SELECT ") + unit_columns +
                             " FROM units u WHERE u.id = :id AND (u.account_id = :account OR u.account_id IS NULL)",
                         {{"id", unit_id}});
}

// `condition` follows the account test directly, so it may start with AND or, to take all metrics,
// with ORDER BY. It becomes part of the SQL text; values belong in named parameters such as :id.
std::string metric_query(const std::string& condition) {
  return std::string(
             "SELECT m.id, m.position, m.name, m.description, m.allow_multiple_per_day, m.daily_agg, m.statement, "
             "m.project_id, m.archived_at, m.created_at, m.updated_at, "
             // The goal watching the metric, when any (the first made).
             "(SELECT g.id FROM goals g WHERE g.account_id = m.account_id AND g.metric_id = m.id "
             "AND g.archived_at IS NULL ORDER BY g.created_at, g.id LIMIT 1) AS goal_id, ") +
         unit_columns + " FROM metrics m JOIN units u ON u.id = m.unit_id WHERE m.account_id = :account " + condition;
}

MetricRecord metric_record(const store::Row& row) {
  MetricRecord record;
  // Set before the rule, which reads the unit's kind to tell whether this is a yes/no metric.
  record.unit = unit_scale(row);
  record.rule = {row.text("daily_agg"), record.unit.kind == "boolean", row.boolean("allow_multiple_per_day")};
  record.json = {
      {"id", row.text("id")},
      {"position", row.integer("position")},
      {"name", row.text("name")},
      {"description", row.text("description")},
      {"unit", unit_json(row)},
      {"allowMultiplePerDay", record.rule.several_a_day},
      {"dailyAgg", record.rule.rule},
      {"statement", or_null(row.optional_text("statement"))},
      {"projectId", or_null(row.optional_text("project_id"))},
      {"project", nullptr},
      {"goal", row.is_null("goal_id") ? nlohmann::json(nullptr) : nlohmann::json{{"id", row.text("goal_id")}}},
      {"schedule", nullptr},
      {"archivedAt", or_null(row.optional_text("archived_at"))},
      {"createdAt", row.text("created_at")},
      {"updatedAt", row.text("updated_at")}};
  return record;
}

// A malformed id and an id with no row in this account raise the same 404, so callers can use the
// result without a check.
MetricRecord require_metric(store::AccountScope& scope, const std::string& metric_id) {
  if (!store::is_uuid(metric_id)) throw metric_not_found();
  auto row = scope.query_one(metric_query("AND m.id = :id"), {{"id", metric_id}});
  if (!row) throw metric_not_found();
  return metric_record(*row);
}

// For yes/no units 1.0 becomes true and 0.0 false; for others 3.5 stays 3.5.
nlohmann::json value_json(double value, bool yes_no) {
  if (yes_no) return value != 0;
  return value;
}

}  // namespace morvantile::metrics
