#pragma once
// What goals can watch. Each area that keeps such data registers a source
// from its own .cpp file, so a new source edits no shared file:
//
//   MORVANTILE_GOAL_SOURCE(metric_goals, {
//       .name = "metric",
//       .measures = [](store::AccountScope&, const GoalSubject&) { ... },
//       .check = [](store::AccountScope&, const GoalSubject&, http::JsonBody&) { ... },
//       .events = [](store::AccountScope&, const GoalSubject&, const EventRange&) { ... },
//       .subjects = [](store::AccountScope&, const GoalSubject&, nlohmann::json& out) { ... },
//   });
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "goals/goal_periods.hpp"
#include "http/json_body.hpp"
#include "store/account_scope.hpp"
#include "time/zone_days.hpp"

namespace morvantile::goals {

// The subject fields of a goal (ids are lower-case UUIDs or nothing).
struct GoalSubject {
  std::optional<std::string> metric_id, project_id, tag_id, plan_id, exercise_id, nutrient_key;
  std::optional<double> row_min_weight_kg;
  std::optional<std::int64_t> row_min_reps;
};

struct EventRange {
  Day from;   // first day included
  Day until;  // last day included
  const time::ZoneDays& zone;
};

struct GoalSource {
  std::string name;
  // The measures the subject offers, the first being the default.
  std::function<std::vector<std::string>(store::AccountScope&, const GoalSubject&)> measures;
  // Records field errors of the subject (a missing or unknown metric, say).
  std::function<void(store::AccountScope&, const GoalSubject&, http::JsonBody&)> check;
  // The source's events on the local days of the range, in time order.
  std::function<std::vector<GoalEvent>(store::AccountScope&, const GoalSubject&, const EventRange&)> events;
  // Adds the subject objects it knows (`metric`, `tag`, ...) to `out`.
  std::function<void(store::AccountScope&, const GoalSubject&, nlohmann::json& out)> subjects;
};

class GoalSources {
 public:
  static bool add(GoalSource source);  // returns true, for static registration
  static const GoalSource* find(const std::string& name);
  static std::vector<const GoalSource*> all();
};

}  // namespace morvantile::goals

#define MORVANTILE_GOAL_SOURCE(name, ...) \
  static const bool name##_registered =   \
      ::morvantile::goals::GoalSources::add(::morvantile::goals::GoalSource __VA_ARGS__)
