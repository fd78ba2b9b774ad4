#pragma once
// Occurrences of an account's live (not archived) schedules: the dates each
// rule gives, with their done, skipped and moved states applied. An
// occurrence belongs to the range its current date lies in, so one moved in
// from outside the range is found and one moved out of it is not.
#include "schedule/schedule_records.hpp"

#include <vector>

namespace morvantile::schedule {

inline constexpr int max_range_days = 92;

struct Occurrence {
  const ScheduleRecord* schedule;
  Day original_date;
  Day date;
  std::optional<std::string> time_of_day;
  bool moved = false, done = false, skipped = false;
};

class AccountOccurrences {
 public:
  // Reads the schedules and states that can reach [from, to].
  AccountOccurrences(store::AccountScope& scope, Day from, Day to, int week_start_day);

  // Sorted by date, then time (untimed first), then name.
  std::vector<Occurrence> in_range() const;
  // Task occurrences dated before `today` that are neither done nor skipped
  // (a task moved to today or later is not one of them).
  // Reads the account's live tasks for it.
  std::vector<Occurrence> unresolved_tasks_before(store::AccountScope& scope, Day today);

 private:
  Occurrence make(const ScheduleRecord& schedule, Day original, const OccurrenceStates& states) const;

  Day from_, to_;
  int week_start_day_;
  std::vector<ScheduleRecord> schedules_;
  std::vector<ScheduleRecord> tasks_;
  OccurrenceStates states_;
};

// Appends the occurrence as a JSON object. Ranges hold thousands of them, so
// they are written as text rather than made as json values first.
void append_occurrence_json(std::string& out, const Occurrence& occurrence);
// A JSON array of them.
std::string occurrences_json(const std::vector<Occurrence>& occurrences);

}  // namespace morvantile::schedule
