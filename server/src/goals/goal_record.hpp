#pragma once
// A goal's stored settings, read from its row or from a request body, and
// the goal as the API answers it, with its subjects and live status.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "goals/goal_sources.hpp"
#include "goals/goal_status.hpp"
#include "http/json_body.hpp"
#include "store/account_scope.hpp"

namespace morvantile::goals {

struct GoalSettings {
  std::string name, notes, source, measure;
  GoalSubject subject;
  Target target;
  Period period = Period::none;
  int every = 1;
  Window window;
};

http::Problem goal_not_found();

// Columns of `goals` that `settings_of` reads.
extern const char* const goal_columns;
GoalSettings settings_of(const store::Row& row);

// Applies the body's fields over `settings` (null clears) and checks the
// result as a whole; field errors go to `body`.
void read_settings(http::JsonBody& body, store::AccountScope& scope, GoalSettings& settings);

// Parameters of an INSERT or UPDATE of the settings, by column.
store::Params settings_params(const GoalSettings& settings);

// The periods of the goal from `from` to `until` with their values.
std::vector<PeriodValue> period_values(store::AccountScope& scope, const GoalSettings& settings,
                                       const time::ZoneDays& zone, int week_start, Day from, Day until);

struct GoalContext {
  const time::ZoneDays& zone;
  int week_start;
  Day today;
};
GoalContext goal_context(store::AccountScope& scope, const time::ZoneDays& zone);

nlohmann::json goal_json(store::AccountScope& scope, const store::Row& row, const GoalContext& context);

}  // namespace morvantile::goals
