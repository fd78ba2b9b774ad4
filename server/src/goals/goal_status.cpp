#include "goals/goal_status.hpp"

#include <algorithm>

#include "http/json_nullable.hpp"
#include "time/zone_days.hpp"

namespace morvantile::goals {

namespace {

using http::or_null;

// Share of the way to the target: up to the lower bound, and falling again
// past the upper one.
double progress_of(const Target& target, std::optional<double> value) {
  if (!value) return 0;
  if (target.max && *value > *target.max) return *value <= 0 ? 0.0 : std::clamp(*target.max / *value, 0.0, 1.0);
  if (target.min && *value < *target.min) return *target.min <= 0 ? 1.0 : std::clamp(*value / *target.min, 0.0, 1.0);
  return 1;
}

}  // namespace

nlohmann::json goal_status(const GoalRule& rule, const std::vector<PeriodValue>& periods, Day today) {
  const bool has_period = rule.period != Period::none;
  const bool upcoming = today < rule.window.starts_on;
  const bool ended = rule.window.ends_on && today > *rule.window.ends_on;
  const PeriodValue* current = upcoming || periods.empty() ? nullptr : &periods.back();
  std::string state = "active";
  if (upcoming)
    state = "upcoming";
  else if (ended)
    state = has_period ? "ended" : (current && current->hit ? "met" : "missed");

  nlohmann::json streak = nullptr, hits = nullptr, count = nullptr;
  if (has_period && !upcoming) {
    int run = 0;
    auto at = periods.rbegin();
    // A period not yet hit does not break the run before it.
    if (at != periods.rend() && !at->hit && !ended) ++at;
    for (; at != periods.rend() && at->hit; ++at) ++run;
    streak = run;
    hits = std::count_if(periods.begin(), periods.end(), [](const PeriodValue& p) { return p.hit; });
    count = periods.size();
  }
  nlohmann::json days_left = nullptr;
  if (rule.window.ends_on && !upcoming) days_left = (*rule.window.ends_on - today).count();
  return {{"state", state},
          {"met", current ? current->hit : false},
          {"progress", current ? progress_of(rule.target, current->value) : 0.0},
          {"value", current ? or_null(current->value) : nlohmann::json(nullptr)},
          {"streak", streak},
          {"hits", hits},
          {"buckets", count},
          {"daysLeft", days_left},
          {"periodStart", has_period && current ? nlohmann::json(time::format_date(current->bucket.start)) : nullptr},
          {"periodEnd", has_period && current ? nlohmann::json(time::format_date(current->bucket.end)) : nullptr}};
}

nlohmann::json series_json(const std::vector<PeriodValue>& periods) {
  auto out = nlohmann::json::array();
  for (const auto& period : periods)
    out.push_back(
        {{"start", time::format_date(period.bucket.start)}, {"value", or_null(period.value)}, {"hit", period.hit}});
  return out;
}

}  // namespace morvantile::goals
