#pragma once
// The fields of a schedule as a client writes them (create, replace, split),
// read from a JSON body with a field error for each wrong value.
#include "http/json_body.hpp"
#include "schedule/schedule_rule.hpp"

#include <optional>
#include <string>

namespace morvantile::schedule {

inline constexpr int max_interval = 1000;
inline constexpr std::size_t max_name_characters = 200;

struct ScheduleFields {
  std::string name;
  std::string kind;
  std::optional<std::string> metric_id, project_id, plan_id, tag_id, note_folder_id, recipe_id, meal_id;
  std::optional<double> servings;
  ScheduleRule rule;
  std::optional<std::string> time_of_day;  // "HH:MM"
};

bool is_kind(const std::string& kind);
const char* kind_label(const std::string& kind);
// Minutes a timed occurrence of the kind lasts.
int default_length_minutes(const std::string& kind);

// "HH:MM" (a longer value is cut to 5 characters), or nothing with an error.
std::optional<std::string> read_time_of_day(http::JsonBody& body, const char* field);

// Reads every schedule field; `startsOn` may be left out when `default_start`
// is given (a split starts on its `fromDate`). Records errors on `body`.
ScheduleFields read_schedule_fields(http::JsonBody& body, std::optional<Day> default_start = std::nullopt);

}  // namespace morvantile::schedule
