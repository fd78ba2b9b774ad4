#pragma once
// Metric, unit and entry rows as the routes answer them, read inside the
// request's transaction.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/problem.hpp"
#include "metrics/day_values.hpp"
#include "metrics/unit_kinds.hpp"
#include "store/account_scope.hpp"

namespace morvantile::metrics {

http::Problem metric_not_found();
http::Problem unit_not_found();
http::Problem entry_not_found();

// Columns of a unit joined as `u`, named `unit_*`; `unit_json` reads them.
extern const char* const unit_columns;
nlohmann::json unit_json(const store::Row& row);
UnitScale unit_scale(const store::Row& row);

// A unit the account may use (its own or a built-in one), or nothing.
std::optional<store::Row> find_unit(store::AccountScope& scope, const std::string& unit_id);

// `SELECT` of metrics `m` with their unit, for a condition starting "AND ...".
std::string metric_query(const std::string& condition);

struct MetricRecord {
  nlohmann::json json;
  UnitScale unit;
  DailyRule rule;
};
MetricRecord metric_record(const store::Row& row);
// The account's metric, or Problem 404.
MetricRecord require_metric(store::AccountScope& scope, const std::string& metric_id);

// An entry's stored value as the API answers it: a boolean for yes/no units.
nlohmann::json value_json(double value, bool yes_no);

}  // namespace morvantile::metrics
