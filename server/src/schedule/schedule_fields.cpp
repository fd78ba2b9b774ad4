/*
 * Turns a request's JSON body into ScheduleFields, recording each wrong value on the body and
 * reading on, so one answer can name several mistakes. The kind is read first because it decides
 * the fallback name, which subject ids are kept and which of them are required; the frequency then
 * decides whether weekdays or days of the month reach the rule. After an error the fields hold
 * fallback values, so callers must let body.finish() pass before they store them. A single table
 * of kinds serves the validation, the labels and the default lengths.
 */
#include "schedule/schedule_fields.hpp"

#include "store/uuid.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace morvantile::schedule {

namespace {

// The label also becomes the name of a schedule sent without one.
struct KindInfo {
  const char* label;
  int minutes;
};

// Kinds match exactly, case included. A new kind needs a row here and, if it refers to something,
// its own reset and require lines in read_schedule_fields.
const std::map<std::string, KindInfo>& kinds() {
  static const std::map<std::string, KindInfo> table = {
      {"metric", {"Record a metric", 15}}, {"project", {"Work on a project", 60}}, {"workout", {"Work out", 60}},
      {"review", {"Review flashcards", 20}}, {"note", {"Write a note", 30}},     {"task", {"Complete a task", 30}},
      {"meal", {"Eat a meal", 30}},          {"cook", {"Cook a recipe", 60}},
  };
  return table;
}

// Counts code points by skipping continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts as
// 1 and not 2.
std::size_t utf8_characters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // A blank text has no first character to cut from, and substr would throw if given npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Lower-cases before checking, so an id sent in capitals is stored in one form. Nothing is
// returned both for a missing id and for a malformed one; only the second leaves an "invalid"
// error here.
std::optional<std::string> read_id(http::JsonBody& body, const char* field) {
  auto id = body.string(field);
  if (!id) return std::nullopt;
  std::string lower = *id;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  if (!store::is_uuid(lower)) {
    body.fail(field, "invalid", "This is not an id.");
    return std::nullopt;
  }
  return lower;
}

std::optional<Day> read_date(http::JsonBody& body, const char* field) {
  auto text = body.string(field);
  if (!text) return std::nullopt;
  auto day = time::parse_date(*text);
  if (!day) body.fail(field, "invalid", "Use a date such as 2026-03-31.");
  return day;
}

// Integers of a JSON array, or nothing (with an error) when one is not.
std::optional<std::vector<int>> read_integers(http::JsonBody& body, const char* field) {
  auto array = body.array(field);
  // No array counts as an empty list, while nullopt means the error is already recorded; the
  // caller then skips its own checks on the list.
  if (!array) return std::vector<int>{};
  std::vector<int> values;
  for (const auto& item : *array) {
    if (!item.is_number_integer()) {
      body.fail(field, "invalid_type", "Use whole numbers.");
      return std::nullopt;
    }
    values.push_back(item.get<int>());
  }
  return values;
}

}  // namespace

std::optional<std::string> read_time_of_day(http::JsonBody& body, const char* field) {
  auto text = body.string(field);
  if (!text) return std::nullopt;
  std::string time = text->substr(0, 5);  // "07:30:00" is cut to "07:30"
  const bool shaped = time.size() == 5 && time[2] == ':' && std::isdigit(static_cast<unsigned char>(time[0])) &&
                      std::isdigit(static_cast<unsigned char>(time[1])) &&
                      std::isdigit(static_cast<unsigned char>(time[3])) &&
                      std::isdigit(static_cast<unsigned char>(time[4]));
  // The shape is tested first, so stoi only ever sees two digits. "24:00" fails on the hour, and
  // "7:30:00" fails because its cut form "7:30:" has no colon in third place.
  if (!shaped || std::stoi(time.substr(0, 2)) > 23 || std::stoi(time.substr(3, 2)) > 59) {
    body.fail(field, "invalid", "Use hours and minutes, such as 07:30.");
    return std::nullopt;
  }
  return time;
}

bool is_kind(const std::string& kind) { return kinds().count(kind) > 0; }

// An unknown kind gives an empty label, which read_schedule_fields relies on when the kind was
// rejected.
const char* kind_label(const std::string& kind) {
  auto found = kinds().find(kind);
  return found == kinds().end() ? "" : found->second.label;
}

int default_length_minutes(const std::string& kind) {
  auto found = kinds().find(kind);
  return found == kinds().end() ? 30 : found->second.minutes;
}

// Errors never stop the reading. The order matters: kind before name and ids, and frequency before
// interval, weekdays, days of the month and end date.
ScheduleFields read_schedule_fields(http::JsonBody& body, std::optional<Day> default_start) {
  ScheduleFields fields;
  auto kind = body.string("kind", http::Presence::required);
  if (kind && !is_kind(*kind)) {
    body.fail("kind", "invalid", "Choose what to plan: metric, project, workout, review, note, task, meal or cook.");
    // Clearing it leaves fields.kind empty, so no rule tied to a kind adds a second error about
    // the same mistake.
    kind.reset();
  }
  fields.kind = kind.value_or("");

  auto name = trimmed(body.string("name").value_or(""));
  if (utf8_characters(name) > max_name_characters) body.fail("name", "too_long", "At most 200 characters");
  if (name.empty() && fields.kind == "task") body.fail("name", "required", "Give the task a name");
  // Other kinds take their label: a nameless "cook" is called "Cook a recipe".
  fields.name = name.empty() ? kind_label(fields.kind) : name;

  // The ids are read for every kind before the unused ones are dropped, so a malformed one is
  // reported even where the kind has no use for it.
  fields.metric_id = read_id(body, "metricId");
  fields.project_id = read_id(body, "projectId");
  fields.plan_id = read_id(body, "planId");
  fields.tag_id = read_id(body, "tagId");
  fields.note_folder_id = read_id(body, "noteFolderId");
  fields.recipe_id = read_id(body, "recipeId");
  fields.meal_id = read_id(body, "mealId");
  fields.servings = body.number("servings");

  // Each subject id belongs to its kind alone; the others are dropped.
  const auto& k = fields.kind;
  if (k != "metric") fields.metric_id.reset();
  if (k != "project") fields.project_id.reset();
  if (k != "workout") fields.plan_id.reset();
  if (k != "review") fields.tag_id.reset();
  if (k != "note") fields.note_folder_id.reset();
  if (k != "meal" && k != "cook") fields.recipe_id.reset(), fields.servings.reset();
  if (k != "meal") fields.meal_id.reset();
  // A malformed id is also empty here, but it has its error already; only a missing or null field
  // is called required.
  auto require = [&](bool wanted, const std::optional<std::string>& id, const char* field, const char* message) {
    if (wanted && !id && (!body.has(field) || body.is_null(field))) body.fail(field, "required", message);
  };
  require(k == "metric", fields.metric_id, "metricId", "Choose a metric");
  require(k == "project", fields.project_id, "projectId", "Choose a project");
  require(k == "meal" || k == "cook", fields.recipe_id, "recipeId", "Choose a recipe");
  require(k == "meal", fields.meal_id, "mealId", "Choose a meal");
  if (k == "meal" || k == "cook") {
    if (fields.servings && !(*fields.servings > 0)) body.fail("servings", "invalid", "More than 0");
    // Only meals and recipes to cook get this default of one serving; the other kinds had theirs
    // cleared above.
    if (!fields.servings) fields.servings = 1;
  }

  auto freq_text = body.string("freq", http::Presence::required);
  // Kept apart from the fallback below, so that an unknown frequency is not taken for "once" and
  // blamed for weekdays or days of the month that may be right.
  std::optional<Freq> freq;
  if (freq_text) {
    freq = parse_freq(*freq_text);
    if (!freq) body.fail("freq", "invalid", "Choose once, day, week or month.");
  }
  fields.rule.freq = freq.value_or(Freq::once);

  auto interval = body.integer("interval");
  if (interval && *interval < 1) body.fail("interval", "too_small", "At least 1");
  if (interval && *interval > max_interval) body.fail("interval", "too_large", "At most 1000");
  // Clamping in 64 bits comes before the narrowing to int, so the cast cannot overflow: 5000 is
  // reported above and becomes 1000 here. A one-off has interval 1 whatever was sent.
  fields.rule.interval = fields.rule.freq == Freq::once ? 1 : static_cast<int>(std::clamp<std::int64_t>(interval.value_or(1), 1, max_interval));

  auto weekdays = read_integers(body, "byWeekday");
  auto monthdays = read_integers(body, "byMonthday");
  if (weekdays) {
    if (!weekdays->empty() && freq && *freq != Freq::week)
      body.fail("byWeekday", "invalid", "Weekdays go with a weekly rule.");
    for (int d : *weekdays)
      if (d < 1 || d > 7) {
        body.fail("byWeekday", "invalid", "Weekdays are 1 (Monday) to 7 (Sunday).");
        break;
      }
    if (freq == Freq::week && weekdays->empty())
      body.fail("byWeekday", "required", "Pick at least one weekday");
    // The set sorts and removes duplicates: [5, 1, 5] becomes 1, 5.
    std::set<int> unique(weekdays->begin(), weekdays->end());
    if (freq == Freq::week) fields.rule.by_weekday.assign(unique.begin(), unique.end());
  }
  if (monthdays) {
    if (!monthdays->empty() && freq && *freq != Freq::month)
      body.fail("byMonthday", "invalid", "Days of the month go with a monthly rule.");
    for (int d : *monthdays)
      if (d != -1 && (d < 1 || d > 31)) {
        body.fail("byMonthday", "invalid", "Days of the month are 1 to 31, or -1 for the last day.");
        break;
      }
    if (freq == Freq::month && monthdays->empty()) body.fail("byMonthday", "required", "Pick at least one day");
    std::set<int> unique(monthdays->begin(), monthdays->end());
    if (freq == Freq::month) {
      // In the set -1 sorts first, so the positive days are copied before it: [31, -1, 1] becomes
      // 1, 31, -1.
      for (int d : unique)
        if (d > 0) fields.rule.by_monthday.push_back(d);
      if (unique.count(-1)) fields.rule.by_monthday.push_back(-1);
    }
  }

  fields.time_of_day = read_time_of_day(body, "timeOfDay");

  std::optional<Day> starts_on;
  // A date in the body wins over default_start, and a malformed one is an error and does not fall
  // back to it.
  if (body.has("startsOn") && !body.is_null("startsOn"))
    starts_on = read_date(body, "startsOn");
  else if (default_start)
    starts_on = default_start;
  else
    body.fail("startsOn", "required", "Choose a start date");
  fields.rule.starts_on = starts_on.value_or(Day());
  auto ends_on = read_date(body, "endsOn");
  // The same day is allowed and gives a range of one day. The check is skipped when either date is
  // missing or malformed.
  if (starts_on && ends_on && *ends_on < *starts_on) body.fail("endsOn", "invalid", "Must be on or after the start");
  // A one-off keeps no end date, even if a valid one was sent.
  if (fields.rule.freq != Freq::once) fields.rule.ends_on = ends_on;
  return fields;
}

}  // namespace morvantile::schedule
