#pragma once
// Schedules as stored: rows of `schedules`, and per occurrence one row of
// `schedule_occurrences` keyed by the schedule and the date the rule gave it
// (`original_date`), holding whether it was done or skipped and where it was
// moved. An occurrence with no row is as the rule says.
#include "time/account_calendar.hpp"
#include "schedule/schedule_fields.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvantile::schedule {

struct ScheduleRecord {
  std::string id;
  ScheduleFields fields;
  std::optional<std::string> archived_at;
  std::optional<std::string> split_from;
  std::string created_at, updated_at;
  // The name of what it refers to, when that lives in an area that exists.
  std::optional<std::string> subject_name;
};

struct OccurrenceState {
  bool done = false;
  bool skipped = false;
  std::optional<Day> moved_date;
  std::optional<std::string> moved_time;
};

// (schedule id, original date) -> state.
using OccurrenceStates = std::map<std::pair<std::string, Day>, OccurrenceState>;

extern const char* const schedule_columns;  // "SELECT ... FROM schedules s "
ScheduleRecord schedule_from_row(const store::Row& row);

// The schedule, or Problem not_found ("Schedule not found").
ScheduleRecord load_schedule(store::AccountScope& scope, const std::string& id);

// Field errors on `body` for subject ids that name nothing of the scope's account.
void check_subjects(store::AccountScope& scope, const ScheduleFields& fields, http::JsonBody& body);

void insert_schedule(store::AccountScope& scope, const std::string& id, const ScheduleFields& fields,
                     const std::optional<std::string>& split_from);
void replace_schedule_fields(store::AccountScope& scope, const std::string& id, const ScheduleFields& fields);

// States of one schedule's occurrences (all of them).
OccurrenceStates load_states(store::AccountScope& scope, const std::string& schedule_id);

// Whether a task has an occurrence before `today` (counted from at most
// `carry_days` back) that is neither done nor skipped and not moved to today
// or later.
inline constexpr int carry_days = 366;
std::vector<Day> unresolved_task_dates(const ScheduleRecord& schedule, const OccurrenceStates& states, Day today,
                                       int week_start_day);

nlohmann::json schedule_json(const ScheduleRecord& schedule, bool awaiting_resolution);
// The schedule with its awaiting state worked out.
nlohmann::json schedule_answer(store::AccountScope& scope, const ScheduleRecord& schedule,
                               const time::AccountCalendar& time);

std::string join_numbers(const std::vector<int>& numbers);

}  // namespace morvantile::schedule
