// Entries of a metric: logging at a moment (now when none is sent), reading,
// correcting and deleting them, paging through them by time, and the day
// values the daily rule makes of them in the account's time zone.
#include <chrono>
#include <cmath>
#include <map>

#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "metrics/metric_records.hpp"
#include "metrics/metric_routes.hpp"
#include "metrics/metric_text.hpp"
#include "text/unicode_text.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::metrics {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Counted by bounded_text in code points after trimming, not in bytes.
constexpr std::size_t max_note = 10000;
// Clocks of devices differ a little; an entry a minute ahead is still "now".
constexpr auto allowed_clock_skew = std::chrono::minutes(1);

// Ids from the path are lower-cased before they are compared or bound, so an id sent in capitals
// finds the same row.
std::string metric_id_of(const Request& request) { return text::lower_case(request.path_param("metricId")); }
std::string log_id_of(const Request& request) { return text::lower_case(request.path_param("logId")); }

// The entry value for the metric's unit, with the field error a person can act on.
std::optional<double> read_value(http::JsonBody& body, const MetricRecord& metric) {
  // Both callers check that the body has "value" before coming here. An empty result means that an
  // error is already on the body, so callers need not add one.
  const auto& value = body.json()["value"];
  if (metric.rule.yes_no) {
    // Only a JSON boolean passes; 1, 0 and "yes" are refused. Yes is stored as 1.0 and no as 0.0,
    // which value_json turns back on the way out.
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    body.fail("value", "invalid", "Choose yes or no.");
    return std::nullopt;
  }
  // An answer is one of the whole numbers 0 to 4. JSON 3.0 passes because its floor equals itself,
  // while 2.5 and 5 are refused.
  if (metric.unit.kind == "likert") {
    if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 4 &&
        std::floor(value.get<double>()) == value.get<double>())
      return value.get<double>();
    body.fail("value", "invalid", "Pick an answer");
    return std::nullopt;
  }
  if (!value.is_number() || !std::isfinite(value.get<double>())) {
    body.fail("value", "invalid", "Enter a number");
    return std::nullopt;
  }
  // From here on, the number is finite. Either bound may be absent, and then that side is not
  // tested.
  const double number = value.get<double>();
  const auto range = value_range(metric.unit);
  // A little slack below the bounds, so a bound reached by conversion still counts.
  if (range.min && number < *range.min - 1e-9) {
    body.fail("value", "too_small", "At least " + number_text(*range.min));
    return std::nullopt;
  }
  // The slack widens the test but does not clamp: with a maximum of 100, 100.0000000005 is
  // accepted and returned as sent, while 100.001 is refused.
  if (range.max && number > *range.max + 1e-9) {
    body.fail("value", "too_large", "At most " + number_text(*range.max));
    return std::nullopt;
  }
  return number;
}

// Empty both when no note came and when it was too long; in the second case the body carries the
// error. A note of spaces trims to an empty string, which is still a value and so counts as sent.
std::optional<std::string> read_note(http::JsonBody& body) {
  auto typed = body.string("note");
  if (!typed) return std::nullopt;
  return bounded_text(body, "note", *typed, 0, max_note);
}

// Cards belong to projects, which this server does not keep yet: only "no card" is accepted.
void refuse_project_item(http::JsonBody& body) {
  if (body.has("projectItemId") && !body.is_null("projectItemId"))
    body.fail("projectItemId", "not_found", "This card does not exist.");
}

// Needs a row read with entry_columns. `yes_no` comes from the metric's rule, since the entry row
// does not know its unit; without it a yes would go out as the number 1.
json entry_json(const store::Row& row, bool yes_no) {
  return {{"id", row.text("id")},
          {"metricId", row.text("metric_id")},
          {"occurredAt", row.text("occurred_at")},
          {"value", value_json(row.real("value"), yes_no)},
          {"note", row.text("note")},
          {"projectId", nullptr},
          {"projectItemId", nullptr},
          {"projectItem", nullptr},
          {"createdAt", row.text("created_at")}};
}

// entry_json reads these columns by name, so the two change together. The trailing space lets
// callers append WHERE directly.
const char* const entry_columns = "SELECT id, metric_id, occurred_at, value, note, created_at FROM metric_logs ";

// The metric is part of the condition, so an entry asked for under another metric's path is not
// found. A malformed id gives the same empty result without running a query.
std::optional<store::Row> find_entry(store::AccountScope& scope, const std::string& metric_id, const std::string& id) {
  if (!store::is_uuid(id)) return std::nullopt;
  return scope.query_one(
      std::string(entry_columns) + "WHERE account_id = :account AND metric_id = :metric AND id = :id",
      {{"metric", metric_id}, {"id", id}});
}

// An absent parameter and a malformed one differ: the first gives an empty result and means no
// bound, the second throws at once. Body errors, by contrast, are collected until finish().
std::optional<store::Instant> instant_param(const Request& request, const std::string& name) {
  auto text = request.query_param(name);
  if (!text) return std::nullopt;
  auto instant = store::parse_instant(*text);
  if (!instant) throw http::Problem::invalid(name, "Enter a moment as an ISO 8601 time, such as 2026-12-18T09:00:00Z.");
  return instant;
}

std::optional<std::chrono::sys_days> date_param(const Request& request, const std::string& name) {
  auto text = request.query_param(name);
  if (!text) return std::nullopt;
  auto day = time::parse_date(*text);
  if (!day) throw http::Problem::invalid(name, "Enter a date as YYYY-MM-DD.");
  return day;
}

// The instants [from, to) of the `from` and `to` dates of the query, as SQL and parameters.
struct DayRange {
  // Starts with " AND" or is empty, so it can be spliced in after an existing WHERE test. Its
  // values travel in `params`, which must go to the same query.
  std::string condition;
  store::Params params;
};
// Both dates are inclusive and either may be missing. The same date twice means that one day:
// from=2026-12-18&to=2026-12-18 covers the start of the 18th up to the start of the 19th. `column`
// is written into the SQL as it stands, so it must be a name fixed in the code.
DayRange day_range(const Request& request, const time::ZoneDays& zone, const std::string& column) {
  const auto from = date_param(request, "from");
  const auto to = date_param(request, "to");
  if (from && to && *to < *from) throw http::Problem::invalid("to", "The end is on or after the start.");
  DayRange range;
  if (from) {
    range.condition += " AND " + column + " >= :from";
    range.params.emplace_back("from", store::format_instant(zone.day_start(*from)));
  }
  if (to) {
    range.condition += " AND " + column + " < :to";
    // Takes the start of the following calendar day instead of adding 24 hours, so a day of 23 or
    // 25 hours at a clock change is covered whole.
    range.params.emplace_back("to", store::format_instant(zone.day_start(*to + std::chrono::days(1))));
  }
  return range;
}

// Looks up the metric first, because its rule decides how the entries of a day combine, then hands
// day_values the entries in time order with the id as tie-break. The range is cut at local
// midnights, so no day at its edge is worked out from part of its entries.
Response metric_days(Request& request, store::AccountScope& scope) {
  const auto id = metric_id_of(request);
  const auto metric = require_metric(scope, id);
  const auto zone = time::ZoneDays::of_account(scope);
  auto range = day_range(request, zone, "occurred_at");
  range.params.emplace_back("metric", id);
  std::vector<LoggedValue> entries;
  for (const auto& row : scope.query("SELECT occurred_at, value FROM metric_logs WHERE account_id = :account "
                                     "AND metric_id = :metric" +
                                         range.condition + " ORDER BY occurred_at, id",
                                     range.params))
    entries.push_back({*store::parse_instant(row.text("occurred_at")), row.real("value")});
  return Response::json({{"days", day_values(entries, metric.rule, zone)}});
}

Response all_metric_days(Request& request, store::AccountScope& scope) {
  const auto zone = time::ZoneDays::of_account(scope);
  // The column is qualified with `l.` to match the alias in the query below.
  auto range = day_range(request, zone, "l.occurred_at");
  // One query fetches the entries of all metrics and this map sorts them by metric, in place of a
  // query for each metric. Within a metric the rows arrive by time and id, as in metric_days.
  std::map<std::string, std::vector<LoggedValue>> entries;
  for (const auto& row : scope.query("SELECT l.metric_id, l.occurred_at, l.value FROM metric_logs l "
                                     "WHERE l.account_id = :account" +
                                         range.condition + " ORDER BY l.metric_id, l.occurred_at, l.id",
                                     range.params))
    entries[row.text("metric_id")].push_back({*store::parse_instant(row.text("occurred_at")), row.real("value")});
  json items = json::array();
  // The answer follows the metric list, not the map, so a metric with no entry in the range still
  // appears with an empty `days`. No condition on archived_at is given, so archived metrics are
  // included.
  for (const auto& row : scope.query(metric_query("ORDER BY m.position, m.id"))) {
    const auto metric = metric_record(row);
    const std::string id = metric.json["id"];
    auto found = entries.find(id);
    items.push_back({{"metricId", id},
                     {"days", found == entries.end() ? json::array() : day_values(found->second, metric.rule, zone)}});
  }
  return Response::json({{"items", std::move(items)}});
}

// Pages by key, not by offset: each page continues after the last (occurred_at, id) pair. The id
// is needed because several entries can share a moment, and a cursor on time alone could skip or
// repeat them.
Response list_entries(Request& request, store::AccountScope& scope) {
  const auto id = metric_id_of(request);
  const auto metric = require_metric(scope, id);
  const auto page = http::PageRequest::from(request);
  const auto order_text = request.query_param("order").value_or("desc");
  if (order_text != "asc" && order_text != "desc") throw http::Problem::invalid("order", "Choose asc or desc.");
  const auto order = order_text == "asc" ? http::SortOrder::ascending : http::SortOrder::descending;
  std::string sql = std::string(entry_columns) + "WHERE account_id = :account AND metric_id = :metric";
  store::Params extra{{"metric", id}};
  // These bounds are exact instants, unlike the whole dates taken by the day routes. `from` is
  // included and `to` is not, so adjoining ranges share no entry.
  if (auto from = instant_param(request, "from")) {
    sql += " AND occurred_at >= :from";
    extra.emplace_back("from", store::format_instant(*from));
  }
  if (auto to = instant_param(request, "to")) {
    sql += " AND occurred_at < :to";
    extra.emplace_back("to", store::format_instant(*to));
  }
  const std::string direction = order == http::SortOrder::ascending ? " ASC" : " DESC";
  // The columns and direction of after_clause must match ORDER BY, and both sort columns run the
  // same way; otherwise a page would not resume where the last one ended.
  sql += page.after_clause({"occurred_at", "id"}, order) + " ORDER BY occurred_at" + direction + ", id" + direction +
         " LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) items.push_back(entry_json(row, metric.rule.yes_no));
  // The cursor key holds the same two values in the same order as the columns given to
  // after_clause.
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({item["occurredAt"], item["id"]});
  }));
}

// Gathers the errors of all fields before finish(), so one answer can name several. The row is
// then inserted and read back, which makes the reply the stored entry in the form read_entry
// gives.
Response log_entry(Request& request, store::AccountScope& scope) {
  const auto metric_id = metric_id_of(request);
  const auto metric = require_metric(scope, metric_id);
  http::JsonBody body(request);
  if (!body.has("value")) body.fail("value", "required", "This field is required.");
  const auto value = body.has("value") ? read_value(body, metric) : std::nullopt;
  // Read once, so the future check, the default moment and created_at all use the same instant.
  const auto now = store::now();
  auto occurred_at = now;
  // Without "occurredAt" the entry keeps the server's `now`. A moment 30 seconds ahead is accepted
  // and stored as sent; one 90 seconds ahead is refused.
  if (auto typed = body.string("occurredAt")) {
    auto parsed = store::parse_instant(*typed);
    if (!parsed)
      body.fail("occurredAt", "invalid", "Choose a valid date and time");
    else if (*parsed > now + allowed_clock_skew)
      body.fail("occurredAt", "invalid", "Choose a time that is not in the future.");
    else
      occurred_at = *parsed;
  }
  const auto note = read_note(body);
  refuse_project_item(body);
  // `*value` below relies on finish() not returning once an error is recorded: each path that
  // leaves `value` empty has called fail() first.
  body.finish();
  const auto id = store::new_uuid();
  scope.exec(
      "INSERT INTO metric_logs (id, account_id, metric_id, occurred_at, value, note, created_at) "
      "VALUES (:id, :account, :metric, :at, :value, :note, :now)",
      {{"id", id},
       {"metric", metric_id},
       {"at", store::format_instant(occurred_at)},
       {"value", *value},
       {"note", note.value_or("")},
       {"now", store::format_instant(now)}});
  return Response::json(entry_json(*find_entry(scope, metric_id, id), metric.rule.yes_no), 201);
}

Response read_entry(Request& request, store::AccountScope& scope) {
  const auto metric_id = metric_id_of(request);
  const auto metric = require_metric(scope, metric_id);
  auto row = find_entry(scope, metric_id, log_id_of(request));
  if (!row) throw entry_not_found();
  return Response::json(entry_json(*row, metric.rule.yes_no));
}

// Changes only what was sent. The metric and entry are looked up before the body is read, so a
// missing one answers 404 whatever the body holds.
Response correct_entry(Request& request, store::AccountScope& scope) {
  const auto metric_id = metric_id_of(request);
  const auto id = log_id_of(request);
  const auto metric = require_metric(scope, metric_id);
  if (!find_entry(scope, metric_id, id)) throw entry_not_found();
  http::JsonBody body(request);
  const auto value = body.has("value") ? read_value(body, metric) : std::nullopt;
  const auto note = read_note(body);
  refuse_project_item(body);
  body.finish();
  // Tests whether a value was sent, not whether it is non-zero: a "no" arrives as 0.0 and is still
  // written. The same goes for an empty note, which clears the old one.
  if (value)
    scope.exec("UPDATE metric_logs SET value = :value WHERE account_id = :account AND id = :id",
               {{"id", id}, {"value", *value}});
  if (note)
    scope.exec("UPDATE metric_logs SET note = :note WHERE account_id = :account AND id = :id",
               {{"id", id}, {"note", *note}});
  return Response::no_content();
}

Response delete_entry(Request& request, store::AccountScope& scope) {
  const auto metric_id = metric_id_of(request);
  const auto id = log_id_of(request);
  require_metric(scope, metric_id);
  // The id check comes first, so a malformed id never reaches the database. Any row count but 1
  // means that nothing matched, so deleting the same entry twice answers 404 the second time.
  if (!store::is_uuid(id) || scope.exec("DELETE FROM metric_logs WHERE account_id = :account AND metric_id = :metric "
                                        "AND id = :id",
                                        {{"metric", metric_id}, {"id", id}}) != 1)
    throw entry_not_found();
  return Response::no_content();
}

}  // namespace

// Handlers that change rows are registered with write() and those that only select with read(); a
// new route should follow the same split.
void add_metric_log_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/metrics/{metricId}/days", metric_days);
  routes.read("GET", "/api/metric-logs", all_metric_days);
  routes.read("GET", "/api/metrics/{metricId}/logs", list_entries);
  routes.write("POST", "/api/metrics/{metricId}/logs", log_entry);
  routes.read("GET", "/api/metrics/{metricId}/logs/{logId}", read_entry);
  routes.write("PATCH", "/api/metrics/{metricId}/logs/{logId}", correct_entry);
  routes.write("DELETE", "/api/metrics/{metricId}/logs/{logId}", delete_entry);
}

}  // namespace morvantile::metrics
