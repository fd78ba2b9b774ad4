/*
 * Carries a goal between its three forms: the database row, GoalSettings in memory, and JSON. A
 * write lays the request body over the current settings, checks the merged goal and turns it into
 * parameters. A read rebuilds the settings from the row, has the goal's source fetch its events,
 * and sorts them into periods to get values, hits and a status. The source, found by name in
 * GoalSources, supplies what differs between kinds of goal: checks, allowed measures, events and
 * subjects.
 */
#include "goals/goal_record.hpp"

#include <algorithm>

#include "http/json_nullable.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::goals {

namespace {

using nlohmann::json;

// The text limits count code points after trimming, not bytes.
constexpr std::size_t max_name = 200;
constexpr std::size_t max_notes = 10000;
constexpr int max_every = 366;
// Histories are read from the goal's first day; a window reaches back at most this far.
constexpr int max_history_days = 366 * 20;

using http::or_null;

// A nullable field of the body over the current value: absent keeps it, null clears it.
template <class T, class Read>
void overlay(http::JsonBody& body, const char* field, std::optional<T>& value, Read read) {
  if (!body.has(field)) return;
  if (body.is_null(field)) {
    value.reset();
    return;
  }
  // A reader that returns nothing has refused the input, so the current value stays.
  if (auto typed = read(field)) value = *typed;
}

// Brings the id to lower case before checking it. This tests the form alone; whether the id fits
// the goal is left to the source's check in read_settings.
void overlay_id(http::JsonBody& body, const char* field, std::optional<std::string>& value) {
  overlay(body, field, value, [&](const char* name) -> std::optional<std::string> {
    auto text = body.string(name);
    if (!text) return std::nullopt;
    auto id = text::lower_case(*text);
    if (!store::is_uuid(id)) {
      body.fail(name, "not_found", "This does not exist.");
      return std::nullopt;
    }
    return id;
  });
}

// Returns nothing both when there is no text and when the date cannot be read, but the second also
// records a failure on the field.
std::optional<Day> date_field(http::JsonBody& body, const char* field) {
  auto text = body.string(field);
  if (!text) return std::nullopt;
  auto day = time::parse_date(*text);
  if (!day) body.fail(field, "invalid", "Enter a date as YYYY-MM-DD.");
  return day;
}

}  // namespace

http::Problem goal_not_found() { return http::Problem::not_found("This goal does not exist."); }

// The columns carry the alias g, so a query using this list has to name its table g. It covers
// what settings_of and goal_json read, so a column added there has to be added here too.
const char* const goal_columns =
    "g.id, g.position, g.name, g.notes, g.source, g.metric_id, g.project_id, g.tag_id, g.plan_id, g.exercise_id, "
    "g.row_min_weight_kg, g.row_min_reps, g.nutrient_key, g.measure, g.target_min, g.target_max, g.period, "
    "g.period_every, g.starts_on, g.ends_on, g.archived_at, g.created_at, g.updated_at";

GoalSettings settings_of(const store::Row& row) {
  GoalSettings settings;
  settings.name = row.text("name");
  settings.notes = row.text("notes");
  settings.source = row.text("source");
  settings.measure = row.text("measure");
  settings.subject = {
      row.optional_text("metric_id"),         row.optional_text("project_id"),     row.optional_text("tag_id"),
      row.optional_text("plan_id"),           row.optional_text("exercise_id"),    row.optional_text("nutrient_key"),
      row.optional_real("row_min_weight_kg"), row.optional_integer("row_min_reps")};
  settings.target = {row.optional_real("target_min"), row.optional_real("target_max")};
  // NULL and an unknown name are both read as no period.
  settings.period = period_named(row.optional_text("period").value_or("")).value_or(Period::none);
  settings.every = static_cast<int>(row.integer("period_every"));
  // Used without a check, so the stored start has to be a date that parse_date can read; the write
  // side stores it with format_date.
  settings.window.starts_on = *time::parse_date(row.text("starts_on"));
  if (auto ends = row.optional_text("ends_on")) settings.window.ends_on = time::parse_date(*ends);
  return settings;
}

// Fields that are absent keep what `settings` already holds, so the same code serves a new goal,
// starting from defaults, and a partial change to a stored one. Refused values may still end up in
// `settings`, and body.finish() is not called here, so the caller has to deal with the body's
// failures before storing the result.
void read_settings(http::JsonBody& body, store::AccountScope& scope, GoalSettings& settings) {
  if (auto name = body.string("name")) {
    auto trimmed = text::trim_white_space(*name);
    if (text::code_points(trimmed) > max_name) body.fail("name", "too_long", "At most 200 characters");
    settings.name = trimmed;
  }
  if (auto text = body.string("notes")) {
    auto trimmed = text::trim_white_space(*text);
    if (text::code_points(trimmed) > max_notes) body.fail("notes", "too_long", "At most 10,000 characters");
    settings.notes = trimmed;
  }
  if (auto source = body.string("source")) settings.source = *source;
  // A reference, so the overlays below write straight into `settings`, and the source's check
  // later sees the merged subject.
  auto& subject = settings.subject;
  overlay_id(body, "metricId", subject.metric_id);
  overlay_id(body, "projectId", subject.project_id);
  overlay_id(body, "tagId", subject.tag_id);
  overlay_id(body, "planId", subject.plan_id);
  overlay_id(body, "exerciseId", subject.exercise_id);
  overlay(body, "nutrientKey", subject.nutrient_key, [&](const char* f) { return body.string(f); });
  overlay(body, "rowMinWeightKg", subject.row_min_weight_kg, [&](const char* f) { return body.number(f); });
  overlay(body, "rowMinReps", subject.row_min_reps, [&](const char* f) { return body.integer(f); });
  if (auto measure = body.string("measure")) settings.measure = *measure;
  overlay(body, "targetMin", settings.target.min, [&](const char* f) { return body.number(f); });
  overlay(body, "targetMax", settings.target.max, [&](const char* f) { return body.number(f); });
  if (body.has("period")) {
    // Null is turned into the empty name, which period_named reads as no period. A field that
    // gives no string leaves the period as it was.
    const auto name = body.is_null("period") ? std::optional<std::string>("") : body.string("period");
    if (name) {
      if (auto period = period_named(*name))
        settings.period = *period;
      else
        body.fail("period", "invalid", "Choose day, week or month, or none.");
    }
  }
  if (auto every = body.integer("periodEvery")) settings.every = static_cast<int>(*every);
  // Noted separately because a date that was sent but could not be read should give the invalid
  // date message without a second one saying it is required.
  const bool start_sent = body.has("startsOn") && !body.is_null("startsOn");
  if (auto starts = date_field(body, "startsOn")) settings.window.starts_on = *starts;
  if (body.has("endsOn")) {
    if (body.is_null("endsOn"))
      settings.window.ends_on.reset();
    else if (auto ends = date_field(body, "endsOn"))
      settings.window.ends_on = *ends;
  }

  // The goal as a whole.
  const auto* source = GoalSources::find(settings.source);
  if (!source) {
    body.fail("source", "invalid", "Choose what to track.");
  } else {
    // The subject is checked before the measures are asked for, since the allowed measures can
    // depend on the subject as well as the source.
    source->check(scope, subject, body);
    const auto measures = source->measures(scope, subject);
    if (std::find(measures.begin(), measures.end(), settings.measure) == measures.end())
      body.fail("measure", "invalid", "Choose how it is measured.");
  }
  if (subject.row_min_reps && *subject.row_min_reps < 1)
    body.fail("rowMinReps", "invalid", "A whole number, at least 1");
  if (subject.row_min_weight_kg && *subject.row_min_weight_kg < 0) body.fail("rowMinWeightKg", "invalid", "At least 0");
  // One bound is enough: a minimum alone means "at least" and a maximum alone "at most".
  if (!settings.target.min && !settings.target.max) body.fail("targetMin", "required", "Enter a number");
  if (settings.target.min && settings.target.max && *settings.target.min > *settings.target.max)
    body.fail("targetMax", "invalid", "The top of the range must be at least the bottom");
  // Has to come before the range checks: without a period the count has no meaning, so a
  // periodEvery of 0 becomes 1 instead of being refused.
  if (settings.period == Period::none) settings.every = 1;
  if (settings.every < 1) body.fail("periodEvery", "invalid", "At least 1");
  if (settings.every > max_every) body.fail("periodEvery", "invalid", "At most 366");
  // A start that was never set is Day{}, which is 1970-01-01. That date is accepted when the body
  // sends it, which is why start_sent is tested too.
  if (settings.window.starts_on == Day{} && !start_sent) body.fail("startsOn", "required", "Choose a start date");
  // A goal may start and end on the same day, since the last day is included.
  if (settings.window.ends_on && *settings.window.ends_on < settings.window.starts_on)
    body.fail("endsOn", "invalid", "Must be on or after the start");
}

// The reverse of settings_of: no period and no end date go out as NULL and are read back the same
// way. The id, position and timestamps are not among these parameters, so a statement that needs
// them has to add them.
store::Params settings_params(const GoalSettings& settings) {
  const auto& subject = settings.subject;
  const auto period = period_name(settings.period);
  return {{"name", settings.name},
          {"notes", settings.notes},
          {"source", settings.source},
          {"metric_id", subject.metric_id},
          {"project_id", subject.project_id},
          {"tag_id", subject.tag_id},
          {"plan_id", subject.plan_id},
          {"exercise_id", subject.exercise_id},
          {"row_min_weight_kg", subject.row_min_weight_kg},
          {"row_min_reps", subject.row_min_reps},
          {"nutrient_key", subject.nutrient_key},
          {"measure", settings.measure},
          {"target_min", settings.target.min},
          {"target_max", settings.target.max},
          {"period", period.empty() ? store::Value() : store::Value(period)},
          {"period_every", settings.every},
          {"starts_on", time::format_date(settings.window.starts_on)},
          {"ends_on",
           settings.window.ends_on ? store::Value(time::format_date(*settings.window.ends_on)) : store::Value()}};
}

// Gives one entry for each period in the range, including periods without events, so gaps count in
// the status. An unknown source or a range outside the window gives an empty list.
std::vector<PeriodValue> period_values(store::AccountScope& scope, const GoalSettings& settings,
                                       const time::ZoneDays& zone, int week_start, Day from, Day until) {
  std::vector<PeriodValue> out;
  const auto* source = GoalSources::find(settings.source);
  if (!source) return out;
  // Moves `from` forward when the range is longer than 7,320 days, which bounds the events fetched
  // for a very old goal.
  from = std::max(from, until - std::chrono::days(max_history_days));
  const auto periods = buckets(settings.period, settings.every, settings.window, from, until, week_start);
  if (periods.empty()) return out;
  // Asks for events once for the whole range instead of once per period. The last day passed is
  // included, while a bucket's end is not, hence the one day less.
  const auto events =
      source->events(scope, settings.subject, {periods.front().start, periods.back().end - std::chrono::days(1), zone});
  // Walks events and periods together, which needs the events in day order. `next` moves past
  // events before the current period, while the inner loop uses its own iterator; the following
  // period then skips what this one used.
  auto next = events.begin();
  for (const auto& period : periods) {
    std::vector<GoalEvent> inside;
    while (next != events.end() && next->day < period.start) ++next;
    for (auto at = next; at != events.end() && at->day < period.end; ++at) inside.push_back(*at);
    // "last" takes the final event of the list, so events within a day have to be in time order
    // too.
    const auto value = measure_value(settings.measure, inside);
    out.push_back({period, value, settings.target.hit(value)});
  }
  return out;
}

// Gathers what depends on the account and the moment, so that several goals can be answered with
// the same week start and the same "today".
GoalContext goal_context(store::AccountScope& scope, const time::ZoneDays& zone) {
  auto row = scope.query_one("SELECT week_start_day FROM accounts WHERE id = :account");
  // 7 is Sunday, used when the account has no setting or no row is found.
  const int week_start = row ? static_cast<int>(row->optional_integer("week_start_day").value_or(7)) : 7;
  return {zone, week_start, zone.local_day(store::now())};
}

// Queries the goal's events on every call, so the cost of a list grows with the number of goals
// and the length of their histories.
json goal_json(store::AccountScope& scope, const store::Row& row, const GoalContext& context) {
  const auto settings = settings_of(row);
  const auto& subject = settings.subject;
  const GoalRule rule{settings.period, settings.every, settings.window, settings.target};
  // Runs from the goal's first day to today, because the status is judged on the whole history.
  // For a goal that starts after today the range is reversed and there are no periods.
  const auto periods =
      period_values(scope, settings, context.zone, context.week_start, settings.window.starts_on, context.today);
  // Preset to null so that all five keys are in the answer, whichever of them the source fills in.
  json subjects = {
      {"metric", nullptr}, {"project", nullptr}, {"tag", nullptr}, {"plan", nullptr}, {"exercise", nullptr}};
  if (const auto* source = GoalSources::find(settings.source)) source->subjects(scope, subject, subjects);
  json goal = {{"id", row.text("id")},
               {"position", row.integer("position")},
               {"name", settings.name},
               {"notes", settings.notes},
               {"source", settings.source},
               {"metricId", or_null(subject.metric_id)},
               {"projectId", or_null(subject.project_id)},
               {"tagId", or_null(subject.tag_id)},
               {"planId", or_null(subject.plan_id)},
               {"exerciseId", or_null(subject.exercise_id)},
               {"rowMinWeightKg", or_null(subject.row_min_weight_kg)},
               {"rowMinReps", subject.row_min_reps ? json(*subject.row_min_reps) : json(nullptr)},
               {"nutrientKey", or_null(subject.nutrient_key)},
               {"measure", settings.measure},
               {"targetMin", or_null(settings.target.min)},
               {"targetMax", or_null(settings.target.max)},
               {"period", settings.period == Period::none ? json(nullptr) : json(period_name(settings.period))},
               {"periodEvery", settings.every},
               {"startsOn", time::format_date(settings.window.starts_on)},
               {"endsOn", settings.window.ends_on ? json(time::format_date(*settings.window.ends_on)) : json(nullptr)},
               {"archivedAt", or_null(row.optional_text("archived_at"))},
               {"status", goal_status(rule, periods, context.today)},
               {"createdAt", row.text("created_at")},
               {"updatedAt", row.text("updated_at")}};
  // Merges the subjects in at the top level, beside the plain ids such as metricId.
  goal.update(subjects);
  return goal;
}

}  // namespace morvantile::goals
