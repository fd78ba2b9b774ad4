/*
 * Moves schedules between their table rows, ScheduleFields and the JSON that clients get. Reads
 * select schedule_columns and pass through schedule_from_row; inserts and replacements share
 * field_params, so both store a field in the same form. Each statement run here is limited to the
 * scope's account. For tasks, an answer also needs the stored occurrence states, which are
 * compared with the dates the rule gives to tell whether something from the past still waits.
 */
#include "schedule/schedule_records.hpp"

#include "http/problem.hpp"
#include "store/timestamp.hpp"

#include <algorithm>
#include <sstream>

namespace morvantile::schedule {

using nlohmann::json;

// Callers append their WHERE straight after the trailing space and refer to the table as s. The
// column names must match those schedule_from_row reads. subject_name is NULL when there is no
// metric id or the account has no such metric.
const char* const schedule_columns =
    "SELECT s.id, s.name, s.kind, s.metric_id, s.project_id, s.plan_id, s.tag_id, s.note_folder_id, s.recipe_id, "
    "s.meal_id, s.servings, s.freq, s.repeat_interval, s.by_weekday, s.by_monthday, s.time_of_day, s.starts_on, "
    "s.ends_on, s.split_from, s.archived_at, s.created_at, s.updated_at, "
    "(SELECT m.name FROM metrics m WHERE m.id = s.metric_id AND m.account_id = s.account_id) AS subject_name "
    "FROM schedules s ";

namespace {

// The reverse of join_numbers: "1,3,5" gives 1, 3, 5 and an empty text gives an empty list. A part
// that is not a number makes stoi throw.
std::vector<int> split_numbers(const std::string& text) {
  std::vector<int> numbers;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) numbers.push_back(std::stoi(part));
  return numbers;
}

// An empty value becomes a JSON null, so the key stays in the answer.
json or_null(const std::optional<std::string>& value) { return value ? json(*value) : json(); }

// Makes the name_key that the list sorts and searches by. The list code lower-cases search text
// and page keys byte by byte in the same way; change one and the others must follow.
std::string lower_key(const std::string& name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// Holds what an insert and a replacement have in common; the callers add the id, and an insert
// also split_from. The single "now" gives a new row equal created_at and updated_at.
store::Params field_params(const ScheduleFields& f) {
  return {{"name", f.name},
          {"name_key", lower_key(f.name)},
          {"kind", f.kind},
          {"metric_id", f.metric_id},
          {"project_id", f.project_id},
          {"plan_id", f.plan_id},
          {"tag_id", f.tag_id},
          {"note_folder_id", f.note_folder_id},
          {"recipe_id", f.recipe_id},
          {"meal_id", f.meal_id},
          {"servings", f.servings},
          {"freq", freq_name(f.rule.freq)},
          {"repeat_interval", f.rule.interval},
          {"by_weekday", join_numbers(f.rule.by_weekday)},
          {"by_monthday", join_numbers(f.rule.by_monthday)},
          {"time_of_day", f.time_of_day},
          {"starts_on", time::format_date(f.rule.starts_on)},
          {"ends_on", f.rule.ends_on ? std::optional<std::string>(time::format_date(*f.rule.ends_on))
                                     : std::nullopt},
          {"now", store::now_text()}};
}

}  // namespace

// An empty list gives an empty text, not NULL, which the NOT NULL columns by_weekday and
// by_monthday need.
std::string join_numbers(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
  return text;
}

ScheduleRecord schedule_from_row(const store::Row& row) {
  ScheduleRecord r;
  r.id = row.text("id");
  auto& f = r.fields;
  f.name = row.text("name");
  f.kind = row.text("kind");
  f.metric_id = row.optional_text("metric_id");
  f.project_id = row.optional_text("project_id");
  f.plan_id = row.optional_text("plan_id");
  f.tag_id = row.optional_text("tag_id");
  f.note_folder_id = row.optional_text("note_folder_id");
  f.recipe_id = row.optional_text("recipe_id");
  f.meal_id = row.optional_text("meal_id");
  f.servings = row.optional_real("servings");
  // A frequency that parse_freq does not know is read as a one-off instead of failing the whole
  // read.
  f.rule.freq = parse_freq(row.text("freq")).value_or(Freq::once);
  f.rule.interval = static_cast<int>(row.integer("repeat_interval"));
  f.rule.by_weekday = split_numbers(row.text("by_weekday"));
  f.rule.by_monthday = split_numbers(row.text("by_monthday"));
  f.time_of_day = row.optional_text("time_of_day");
  // Dereferenced at once, so the column must hold a date that parse_date accepts, as field_params
  // writes it with format_date.
  f.rule.starts_on = *time::parse_date(row.text("starts_on"));
  if (auto ends = row.optional_text("ends_on")) f.rule.ends_on = time::parse_date(*ends);
  r.split_from = row.optional_text("split_from");
  r.archived_at = row.optional_text("archived_at");
  r.created_at = row.text("created_at");
  r.updated_at = row.text("updated_at");
  r.subject_name = row.optional_text("subject_name");
  return r;
}

// An id of another account gets the same not-found answer as one that does not exist.
ScheduleRecord load_schedule(store::AccountScope& scope, const std::string& id) {
  auto row = scope.query_one(std::string(schedule_columns) + "WHERE s.account_id = :account AND s.id = :id", {{"id", id}});
  if (!row) throw http::Problem::not_found("This schedule no longer exists.");
  return schedule_from_row(*row);
}

// Only records the error, so it has to run before body.finish(). Without a metric id no query is
// made.
void check_subjects(store::AccountScope& scope, const ScheduleFields& fields, http::JsonBody& body) {
  // Metrics are the subjects whose area exists; the other ids are kept as sent.
  if (fields.metric_id &&
      !scope.query_one("SELECT id FROM metrics WHERE account_id = :account AND id = :id", {{"id", *fields.metric_id}}))
    body.fail("metricId", "not_found", "Choose a metric");
}

// A given split_from must name an existing schedule, as the column is a foreign key. The new row
// always starts unarchived.
void insert_schedule(store::AccountScope& scope, const std::string& id, const ScheduleFields& fields,
                     const std::optional<std::string>& split_from) {
  auto params = field_params(fields);
  params.emplace_back("id", id);
  params.emplace_back("split_from", split_from);
  scope.exec(
      "INSERT INTO schedules (id, account_id, name, name_key, kind, metric_id, project_id, plan_id, tag_id, "
      "note_folder_id, recipe_id, meal_id, servings, freq, repeat_interval, by_weekday, by_monthday, time_of_day, "
      "starts_on, ends_on, split_from, archived_at, created_at, updated_at) VALUES (:id, :account, :name, :name_key, "
      ":kind, :metric_id, :project_id, :plan_id, :tag_id, :note_folder_id, :recipe_id, :meal_id, :servings, :freq, "
      ":repeat_interval, :by_weekday, :by_monthday, :time_of_day, :starts_on, :ends_on, :split_from, NULL, :now, :now)",
      params);
}

// Overwrites every field, so an id or end date missing from the new fields becomes NULL. The
// archived state, split_from, created_at and the occurrence states stay. An unknown id changes no
// row and raises nothing here, so callers load the schedule first.
void replace_schedule_fields(store::AccountScope& scope, const std::string& id, const ScheduleFields& fields) {
  auto params = field_params(fields);
  params.emplace_back("id", id);
  scope.exec(
      "UPDATE schedules SET name = :name, name_key = :name_key, kind = :kind, metric_id = :metric_id, "
      "project_id = :project_id, plan_id = :plan_id, tag_id = :tag_id, note_folder_id = :note_folder_id, "
      "recipe_id = :recipe_id, meal_id = :meal_id, servings = :servings, freq = :freq, "
      "repeat_interval = :repeat_interval, by_weekday = :by_weekday, by_monthday = :by_monthday, "
      "time_of_day = :time_of_day, starts_on = :starts_on, ends_on = :ends_on, updated_at = :now "
      "WHERE account_id = :account AND id = :id",
      params);
}

OccurrenceStates load_states(store::AccountScope& scope, const std::string& schedule_id) {
  OccurrenceStates states;
  for (const auto& row : scope.query(
           "SELECT schedule_id, original_date, done_at, skipped_at, moved_date, moved_time FROM schedule_occurrences "
           "WHERE account_id = :account AND schedule_id = :id",
           {{"id", schedule_id}})) {
    OccurrenceState state;
    // Only whether a time is stored matters from here on; the time itself is not kept.
    state.done = !row.is_null("done_at");
    state.skipped = !row.is_null("skipped_at");
    if (auto moved = row.optional_text("moved_date")) state.moved_date = time::parse_date(*moved);
    state.moved_time = row.optional_text("moved_time");
    // Keyed by the date the rule gave, not the moved one, because lookups start from the rule's
    // dates.
    states[{schedule_id, *time::parse_date(row.text("original_date"))}] = state;
  }
  return states;
}

// Returns original dates, also for occurrences that were moved. With today 2026-03-10 the dates
// asked of the rule run from 2025-03-09 to 2026-03-09, so a task left open longer ago is not
// found. Archived schedules and other kinds give an empty list.
std::vector<Day> unresolved_task_dates(const ScheduleRecord& schedule, const OccurrenceStates& states, Day today,
                                       int week_start_day) {
  std::vector<Day> dates;
  if (schedule.fields.kind != "task" || schedule.archived_at) return dates;
  const Day yesterday = today - std::chrono::days(1);
  for (Day day : schedule.fields.rule.dates_between(today - std::chrono::days(carry_days), yesterday, week_start_day)) {
    auto found = states.find({schedule.id, day});
    if (found != states.end()) {
      const auto& state = found->second;
      // With today 10 March, a task moved from the 5th to the 8th still counts and is listed as
      // the 5th; moved to the 10th, it does not. A date without a stored state skips this test and
      // counts as open.
      if (state.done || state.skipped || (state.moved_date && *state.moved_date >= today)) continue;
    }
    dates.push_back(day);
  }
  return dates;
}

// Works from its arguments alone; the awaiting flag needs a query and is therefore passed in.
json schedule_json(const ScheduleRecord& s, bool awaiting_resolution) {
  const auto& f = s.fields;
  return {{"id", s.id},
          {"name", f.name},
          {"kind", f.kind},
          {"metricId", or_null(f.metric_id)},
          {"projectId", or_null(f.project_id)},
          {"planId", or_null(f.plan_id)},
          {"tagId", or_null(f.tag_id)},
          {"noteFolderId", or_null(f.note_folder_id)},
          {"recipeId", or_null(f.recipe_id)},
          {"mealId", or_null(f.meal_id)},
          {"servings", f.servings ? json(*f.servings) : json()},
          {"freq", freq_name(f.rule.freq)},
          {"interval", f.rule.interval},
          {"byWeekday", f.rule.by_weekday},
          {"byMonthday", f.rule.by_monthday},
          {"timeOfDay", or_null(f.time_of_day)},
          {"startsOn", time::format_date(f.rule.starts_on)},
          {"endsOn", f.rule.ends_on ? json(time::format_date(*f.rule.ends_on)) : json()},
          {"archivedAt", or_null(s.archived_at)},
          {"awaitingResolution", awaiting_resolution},
          {"splitFromId", or_null(s.split_from)},
          {"subject", s.subject_name ? json{{"name", *s.subject_name}} : json()},
          {"createdAt", s.created_at},
          {"updatedAt", s.updated_at}};
}

// Loads the states for tasks only, at the cost of one query per task answered. "Today" is the
// account's local day, so the flag turns at the account's midnight and not the server's.
json schedule_answer(store::AccountScope& scope, const ScheduleRecord& schedule, const time::AccountCalendar& time) {
  bool awaiting = false;
  if (schedule.fields.kind == "task") {
    const auto today = time.days.local_day(store::now());
    awaiting = !unresolved_task_dates(schedule, load_states(scope, schedule.id), today, time.week_start_day).empty();
  }
  return schedule_json(schedule, awaiting);
}

}  // namespace morvantile::schedule
