/*
 * Works out which occurrences an account has in a range of days and writes them as JSON. The
 * constructor loads the schedules and stored states that can touch the range; in_range expands the
 * rules and lays the states over them, while unresolved_tasks_before loads older tasks separately.
 * Both build their results through make. An Occurrence only points at its schedule record, so the
 * AccountOccurrences object has to outlive the results and their conversion to JSON.
 */
#include "schedule/occurrences.hpp"

#include "text/json_string.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace morvantile::schedule {

using nlohmann::json;
using time::format_date;
using time::parse_date;

namespace {

// Files each row under schedule id and original date, the key that make looks up. The original
// date is dereferenced unchecked, so it must be a readable date.
void read_states(const store::Rows& rows, OccurrenceStates& states) {
  for (const auto& row : rows) {
    OccurrenceState state;
    state.done = !row.is_null("done_at");
    state.skipped = !row.is_null("skipped_at");
    if (auto moved = row.optional_text("moved_date")) state.moved_date = parse_date(*moved);
    state.moved_time = row.optional_text("moved_time");
    states[{row.text("schedule_id"), *parse_date(row.text("original_date"))}] = state;
  }
}

}  // namespace

AccountOccurrences::AccountOccurrences(store::AccountScope& scope, Day from, Day to, int week_start_day)
    : from_(from), to_(to), week_start_day_(week_start_day) {
  // Dates in this form sort as text in calendar order, so the SQL can compare them as strings. For
  // 1 to 7 June, a schedule that ended in May still loads if one of its occurrences was moved to 3
  // June.
  const auto from_text = format_date(from), to_text = format_date(to);
  // Schedules whose rule reaches the range, and those with an occurrence moved into it.
  for (const auto& row : scope.query(
           std::string(schedule_columns) +
               "WHERE s.account_id = :account AND s.archived_at IS NULL AND ((s.starts_on <= :to AND "
               "(s.ends_on IS NULL OR s.ends_on >= :from)) OR s.id IN (SELECT o.schedule_id FROM schedule_occurrences o "
               "WHERE o.account_id = :account AND o.moved_date >= :from AND o.moved_date <= :to))",
           {{"from", from_text}, {"to", to_text}}))
    schedules_.push_back(schedule_from_row(row));
  // A state is needed if either of its dates is in the range: the original one to notice an
  // occurrence moved out, the moved one to find an occurrence moved in. Archived schedules are not
  // filtered here; in_range drops their states.
  read_states(scope.query("SELECT schedule_id, original_date, done_at, skipped_at, moved_date, moved_time "
                          "FROM schedule_occurrences WHERE account_id = :account AND ((original_date >= :from AND "
                          "original_date <= :to) OR (moved_date >= :from AND moved_date <= :to))",
                          {{"from", from_text}, {"to", to_text}}),
              states_);
}

// Starts from the plain occurrence the rule gives and applies its state, if there is one. The
// states are a parameter because older tasks bring their own. The result keeps a pointer to the
// schedule, so never pass a temporary record.
Occurrence AccountOccurrences::make(const ScheduleRecord& schedule, Day original, const OccurrenceStates& states) const {
  Occurrence occurrence{&schedule, original, original, schedule.fields.time_of_day};
  auto found = states.find({schedule.id, original});
  if (found != states.end()) {
    const auto& state = found->second;
    occurrence.done = state.done;
    occurrence.skipped = state.skipped;
    if (state.moved_date) {
      occurrence.moved = true;
      occurrence.date = *state.moved_date;
      // Taken even when empty: an occurrence moved without a time becomes untimed and does not
      // fall back to the schedule's time.
      occurrence.time_of_day = state.moved_time;
    }
  }
  return occurrence;
}

// Two passes: first the dates the rules give inside the range, then occurrences moved in from
// outside it.
std::vector<Occurrence> AccountOccurrences::in_range() const {
  std::vector<Occurrence> found;
  for (const auto& schedule : schedules_) {
    for (Day day : schedule.fields.rule.dates_between(from_, to_, week_start_day_)) {
      auto occurrence = make(schedule, day, states_);
      // Tests the date after any move. For 1 to 7 June, an occurrence moved from 5 to 9 June is
      // dropped, and one moved from 4 to 6 June stays.
      if (occurrence.date >= from_ && occurrence.date <= to_) found.push_back(occurrence);
    }
  }
  // Moved in from outside the range.
  std::map<std::string, const ScheduleRecord*> by_id;
  for (const auto& schedule : schedules_) by_id[schedule.id] = &schedule;
  for (const auto& [key, state] : states_) {
    const auto& [schedule_id, original] = key;
    // An original date inside the range was handled by the first pass, so taking it again would
    // list the occurrence twice.
    if (!state.moved_date || (original >= from_ && original <= to_)) continue;
    if (*state.moved_date < from_ || *state.moved_date > to_) continue;
    auto schedule = by_id.find(schedule_id);
    // Passes over states whose schedule was not loaded, such as an archived one, and dates the
    // rule does not give.
    if (schedule == by_id.end() || !schedule->second->fields.rule.occurs_on(original, week_start_day_)) continue;
    found.push_back(make(*schedule->second, original, states_));
  }
  // The original date comes last to separate two occurrences of one schedule that share a day and
  // time after a move.
  std::sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.time_of_day != b.time_of_day) return a.time_of_day < b.time_of_day;  // nullopt sorts first
    if (a.schedule->fields.name != b.schedule->fields.name) return a.schedule->fields.name < b.schedule->fields.name;
    return a.original_date < b.original_date;
  });
  return found;
}

// Finds tasks from before today that are still open. The records go into tasks_, apart from
// schedules_, so pointers returned by in_range stay valid. A second call clears tasks_ and so
// invalidates the results of the first.
std::vector<Occurrence> AccountOccurrences::unresolved_tasks_before(store::AccountScope& scope, Day today) {
  tasks_.clear();
  // A first selection only: tasks that began before today and had not ended more than carry_days
  // ago. All records are stored before the next loop takes pointers to them, because a growing
  // vector would move them.
  for (const auto& row : scope.query(std::string(schedule_columns) +
                                         "WHERE s.account_id = :account AND s.archived_at IS NULL AND s.kind = 'task' "
                                         "AND s.starts_on < :today AND (s.ends_on IS NULL OR s.ends_on >= :oldest)",
                                     {{"today", format_date(today)},
                                      {"oldest", format_date(today - std::chrono::days(carry_days))}}))
    tasks_.push_back(schedule_from_row(row));
  std::vector<Occurrence> found;
  for (const auto& schedule : tasks_) {
    // Loaded per schedule, because states_ covers only the constructor's range and these dates lie
    // before today.
    const auto states = load_states(scope, schedule.id);
    for (Day day : unresolved_task_dates(schedule, states, today, week_start_day_))
      found.push_back(make(schedule, day, states));
  }
  // Oldest first, by the date after any move.
  std::sort(found.begin(), found.end(),
            [](const Occurrence& a, const Occurrence& b) { return a.date < b.date; });
  return found;
}

// Appends one object to out. The text, null and flag helpers each end with a comma, so the final
// member has to be written without them.
void append_occurrence_json(std::string& out, const Occurrence& o) {
  const auto& f = o.schedule->fields;
  auto member = [&](const char* name) {
    out += '"';
    out += name;
    out += "\":";
  };
  // Inside this lambda, text:: still means the namespace, since a name before :: is looked up only
  // among namespaces and types.
  auto text = [&](const char* name, std::string_view value) {
    member(name);
    text::append_json_string(out, value);
    out += ',';
  };
  auto text_or_null = [&](const char* name, const std::optional<std::string>& value) {
    if (value) return text(name, *value);
    member(name);
    out += "null,";
  };
  auto flag = [&](const char* name, bool value) {
    member(name);
    out += value ? "true," : "false,";
  };
  out += '{';
  text("scheduleId", o.schedule->id);
  text("name", f.name);
  text("kind", f.kind);
  text("freq", freq_name(f.rule.freq));
  // Either an object holding the name or null, written by hand because the helpers only handle
  // flat values.
  member("subject");
  if (o.schedule->subject_name) {
    out += "{\"name\":";
    text::append_json_string(out, *o.schedule->subject_name);
    out += "},";
  } else {
    out += "null,";
  }
  text("originalDate", format_date(o.original_date));
  text("date", format_date(o.date));
  text_or_null("timeOfDay", o.time_of_day);
  flag("moved", o.moved);
  flag("done", o.done);
  flag("skipped", o.skipped);
  text_or_null("metricId", f.metric_id);
  text_or_null("projectId", f.project_id);
  text_or_null("tagId", f.tag_id);
  text_or_null("recipeId", f.recipe_id);
  text_or_null("mealId", f.meal_id);
  // Last member, with no comma after it. Add new members above this one.
  member("servings");
  out += f.servings ? json(*f.servings).dump() : "null";
  out += '}';
}

// Reserves about 360 bytes per occurrence to avoid repeated growth, so ten reserve 3602. Longer
// text still fits, as the string grows. An empty list gives "[]".
std::string occurrences_json(const std::vector<Occurrence>& occurrences) {
  std::string out;
  out.reserve(occurrences.size() * 360 + 2);
  out += '[';
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    // The comma goes before every element but the first, so none trails at the end.
    if (i) out += ',';
    append_occurrence_json(out, occurrences[i]);
  }
  out += ']';
  return out;
}

}  // namespace morvantile::schedule
