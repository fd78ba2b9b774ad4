// Goals that watch a metric: each entry is one event with its value (yes is
// 1, no is 0), so "Total" of a yes/no metric counts the yes answers. Time
// tracked on one project is not kept on entries yet, so a project filter is
// refused.
#include "goals/goal_sources.hpp"
#include "metrics/metric_records.hpp"

namespace morvantile::metrics {

namespace {

// Without a metric, or with an id that matches no row, `kind` stays empty and the longer list is
// returned. Reporting the bad choice is left to check_metric.
std::vector<std::string> metric_measures(store::AccountScope& scope, const goals::GoalSubject& subject) {
  std::optional<std::string> kind;
  if (subject.metric_id)
    if (auto row = scope.query_one(metric_query("AND m.id = :id"), {{"id", *subject.metric_id}}))
      kind = row->text("unit_kind");
  // An empty optional never equals "boolean", so an unknown kind falls through to the longer list.
  if (kind == "boolean") return {"sum", "count"};
  return {"last", "sum", "avg", "max", "count"};
}

void check_metric(store::AccountScope& scope, const goals::GoalSubject& subject, http::JsonBody& body) {
  // Returns at once because the lookup below dereferences the id.
  if (!subject.metric_id) return body.fail("metricId", "required", "Choose a metric");
  if (!scope.query_one(metric_query("AND m.id = :id"), {{"id", *subject.metric_id}}))
    body.fail("metricId", "not_found", "This metric does not exist.");
  if (subject.project_id) body.fail("projectId", "not_found", "This project does not exist.");
}

std::vector<goals::GoalEvent> metric_events(store::AccountScope& scope, const goals::GoalSubject& subject,
                                            const goals::EventRange& range) {
  std::vector<goals::GoalEvent> events;
  if (!subject.metric_id) return events;
  // Days begin at midnight in the range's zone, not in UTC, so the bounds are converted before
  // they meet the stored instants.
  const auto from = store::format_instant(range.zone.day_start(range.from));
  // `until` is itself part of the range, so the bound is the start of the day after it: with 10
  // May as `until`, entries count up to, but not including, the start of 11 May.
  const auto to = store::format_instant(range.zone.day_start(range.until + std::chrono::days(1)));
  // The id settles the order of entries logged at the same moment, so repeated reads give the same
  // sequence. Each instant then becomes a day in the zone: 23:30 UTC falls on the next day where
  // clocks are two hours ahead.
  for (const auto& row : scope.query("SELECT occurred_at, value FROM metric_logs WHERE account_id = :account "
                                     "AND metric_id = :metric AND occurred_at >= :from AND occurred_at < :to "
                                     "ORDER BY occurred_at, id",
                                     {{"metric", *subject.metric_id}, {"from", from}, {"to", to}}))
    events.push_back({range.zone.local_day(*store::parse_instant(row.text("occurred_at"))), row.real("value")});
  return events;
}

// Leaves `out` without a "metric" key when no metric is set or its row is gone. metric_query
// selects the unit columns too, which is what lets unit_json read this row.
void metric_subject(store::AccountScope& scope, const goals::GoalSubject& subject, nlohmann::json& out) {
  if (!subject.metric_id) return;
  if (auto row = scope.query_one(metric_query("AND m.id = :id"), {{"id", *subject.metric_id}}))
    out["metric"] = {{"id", row->text("id")}, {"name", row->text("name")}, {"unit", unit_json(*row)}};
}

}  // namespace

MORVANTILE_GOAL_SOURCE(metric_goal_source, {
                                               .name = "metric",
                                               .measures = metric_measures,
                                               .check = check_metric,
                                               .events = metric_events,
                                               .subjects = metric_subject,
                                           });

}  // namespace morvantile::metrics
