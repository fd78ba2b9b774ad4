#pragma once
// A goal's status and series, worked out from its periods' values on every
// read: nothing about progress is stored.
#include <nlohmann/json.hpp>

#include "goals/goal_periods.hpp"

namespace morvantile::goals {

struct PeriodValue {
  Bucket bucket;
  std::optional<double> value;
  bool hit = false;
};

struct GoalRule {
  Period period = Period::none;
  int every = 1;
  Window window;
  Target target;
};

// `periods`: every period from the goal's start up to the one holding today
// (or its last), oldest first. Answers `state`, `met`, `progress`, `value`,
// `streak`, `hits`, `buckets`, `daysLeft`, `periodStart` and `periodEnd`.
nlohmann::json goal_status(const GoalRule& rule, const std::vector<PeriodValue>& periods, Day today);

// `{start, value, hit}` of each period.
nlohmann::json series_json(const std::vector<PeriodValue>& periods);

}  // namespace morvantile::goals
