// Occurrences: a date range of them, today's (with tasks still waiting from
// earlier days), and per occurrence done, skipped and moved, each named by its
// schedule and the date the rule gave it.
#include <algorithm>

#include "app/area_routes.hpp"
#include "schedule/occurrences.hpp"
#include "schedule/schedule_routes.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::schedule {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using Day = std::chrono::sys_days;
using nlohmann::json;
using time::format_date;

// A missing date and an unreadable one get different messages, both reported under the parameter's
// name.
Day query_date(const Request& request, const char* name) {
  auto text = request.query_param(name);
  if (!text) throw Problem::invalid(name, "Choose a date.");
  auto day = time::parse_date(*text);
  if (!day) throw Problem::invalid(name, "Use a date such as 2026-03-31.");
  return *day;
}

Response list_occurrences(Request& request, store::AccountScope& scope) {
  const auto from = query_date(request, "from"), to = query_date(request, "to");
  // Checked before the length, since a negative difference would pass the limit below.
  if (to < from) throw Problem::invalid("to", "Must be on or after the start");
  // The difference counts days apart while both ends are listed: 1 to 3 March counts as 2 but
  // covers three days.
  if ((to - from).count() > max_range_days) throw Problem::invalid("to", "At most 92 days after the start.");
  const auto time = time::AccountCalendar::of_account(scope);
  AccountOccurrences occurrences(scope, from, to, time.week_start_day);
  return Response::bytes("application/json", occurrences_json(occurrences.in_range()));
}

// The day is taken in the account's zone, so the list turns over at the account's own midnight.
// Tasks from earlier days come first, then today's occurrences.
Response today(Request&, store::AccountScope& scope) {
  const auto time = time::AccountCalendar::of_account(scope);
  const auto day = time.days.local_day(store::now());
  // The items point at schedule records held by this object, so it must live until
  // occurrences_json has run.
  AccountOccurrences occurrences(scope, day, day, time.week_start_day);
  auto items = occurrences.unresolved_tasks_before(scope, day);
  for (auto& occurrence : occurrences.in_range()) items.push_back(occurrence);
  // occurrences_json returns finished JSON text, so the object around it is put together as text
  // too.
  std::string out = "{\"date\":" + json(format_date(day)).dump() + ",\"timeZone\":" + json(time.days.name()).dump() +
                    ",\"occurrences\":" + occurrences_json(items) + "}";
  return Response::bytes("application/json", std::move(out));
}

// The original date stays the one the rule gave, even after a move. With the schedule id it is the
// key of the stored row.
struct Target {
  std::string schedule_id;
  Day original;
};

// The schedule must exist and its rule must give that date.
Target occurrence_target(store::AccountScope& scope, const Request& request, const std::optional<std::string>& text,
                         const char* field) {
  // Check, lookup and row key all use this lower-case form of the id.
  auto id = request.path_param("scheduleId");
  std::transform(id.begin(), id.end(), id.begin(), ::tolower);
  if (!store::is_uuid(id)) throw Problem::not_found("This schedule no longer exists.");
  // Loaded before the date is looked at, so an unknown schedule is reported ahead of a bad date.
  auto record = load_schedule(scope, id);
  if (!text) throw Problem::invalid(field, "Choose the date of the occurrence.");
  auto day = time::parse_date(*text);
  if (!day) throw Problem::invalid(field, "Use a date such as 2026-03-31.");
  const auto time = time::AccountCalendar::of_account(scope);
  // The account's week start matters here because it decides which weeks an every-other-week rule
  // counts. Refusing other dates keeps rows from being made for days the rule doesn't give.
  if (!record.fields.rule.occurs_on(*day, time.week_start_day))
    throw Problem::invalid(field, "The schedule has no occurrence on that date.");
  return {id, *day};
}

// An UPDATE changes nothing when no row matches, so callers run this first. The new row has no
// done, skipped or moved value yet.
void ensure_row(store::AccountScope& scope, const Target& target) {
  const auto original = format_date(target.original);
  if (!scope.query_one("SELECT original_date FROM schedule_occurrences WHERE account_id = :account AND "
                       "schedule_id = :id AND original_date = :original",
                       {{"id", target.schedule_id}, {"original", original}}))
    scope.exec(
        "INSERT INTO schedule_occurrences (schedule_id, account_id, original_date) VALUES (:id, :account, "
        ":original)",
        {{"id", target.schedule_id}, {"original", original}});
}

// A row that says nothing any more goes.
void tidy(store::AccountScope& scope, const Target& target) {
  // moved_time needs no test of its own, because it is written and cleared together with
  // moved_date.
  scope.exec(
      "DELETE FROM schedule_occurrences WHERE account_id = :account AND schedule_id = :id AND "
      "original_date = :original AND done_at IS NULL AND skipped_at IS NULL AND moved_date IS NULL",
      {{"id", target.schedule_id}, {"original", format_date(target.original)}});
}

// Makes sure the row exists, changes it, then drops it if nothing is left to say. Undoing a date
// that was never touched therefore inserts a row and deletes it again. The assignments become part
// of the SQL text, so pass fixed strings only, never request data; they may use :now.
void set_state(store::AccountScope& scope, const Target& target, const std::string& assignments) {
  ensure_row(scope, target);
  scope.exec("UPDATE schedule_occurrences SET " + assignments +
                 " WHERE account_id = :account AND schedule_id = :id AND original_date = :original",
             {{"id", target.schedule_id}, {"original", format_date(target.original)}, {"now", store::now_text()}});
  tidy(scope, target);
}

// A missing field is left to body.finish(). occurrence_target also checks for an empty value.
std::optional<std::string> body_date(Request& request, const char* field) {
  http::JsonBody body(request);
  auto text = body.string(field, http::Presence::required);
  body.finish();
  return text;
}

// Done and skipped exclude each other: the later choice wins.
Response complete(Request& request, store::AccountScope& scope) {
  // COALESCE keeps the first completion time when the request is repeated. A move of the
  // occurrence stays as it is.
  auto target = occurrence_target(scope, request, body_date(request, "onDate"), "onDate");
  set_state(scope, target, "done_at = COALESCE(done_at, :now), skipped_at = NULL");
  return Response::no_content();
}

// Clears only the done mark. A skip that the completion replaced does not come back.
Response uncomplete(Request& request, store::AccountScope& scope) {
  auto target = occurrence_target(scope, request, request.path_param("date"), "date");
  set_state(scope, target, "done_at = NULL");
  return Response::no_content();
}

// The mirror of complete. A move is kept, so lifting the skip later returns the occurrence to its
// moved date.
Response skip(Request& request, store::AccountScope& scope) {
  auto target = occurrence_target(scope, request, body_date(request, "onDate"), "onDate");
  set_state(scope, target, "skipped_at = COALESCE(skipped_at, :now), done_at = NULL");
  return Response::no_content();
}

// Likewise, a done mark that the skip removed is not restored.
Response unskip(Request& request, store::AccountScope& scope) {
  auto target = occurrence_target(scope, request, request.path_param("date"), "date");
  set_state(scope, target, "skipped_at = NULL");
  return Response::no_content();
}

// Stores a new date and time for one occurrence. The new date may be any day, even one the rule
// gives itself, because the row is keyed by the original date. Done and skipped marks are left
// alone.
Response move(Request& request, store::AccountScope& scope) {
  // Another account's schedule is not found, whatever the body says.
  auto target = occurrence_target(scope, request, request.path_param("originalDate"), "originalDate");
  http::JsonBody body(request);
  auto date_text = body.string("date", http::Presence::required);
  std::optional<Day> to;
  if (date_text) {
    to = time::parse_date(*date_text);
    if (!to) body.fail("date", "invalid", "Choose a date");
  }
  // No time is a valid choice and makes the moved occurrence untimed.
  auto time = read_time_of_day(body, "timeOfDay");
  // The code below dereferences the date, so it relies on this call not returning when the date
  // was missing or unreadable.
  body.finish();
  // Loaded again for the schedule's own time, which the target doesn't carry.
  auto record = load_schedule(scope, target.schedule_id);
  // Moving it onto its own day and time is putting it back.
  if (*to == target.original && time == record.fields.time_of_day) {
    // For a 07:30 schedule, the original date at 07:30 clears the move, while the same date
    // without a time is still stored as one.
    set_state(scope, target, "moved_date = NULL, moved_time = NULL");
  } else {
    // No tidy is needed on this path, because moved_date is set and the row has something to say.
    ensure_row(scope, target);
    scope.exec(
        "UPDATE schedule_occurrences SET moved_date = :moved_date, moved_time = :moved_time "
        "WHERE account_id = :account AND schedule_id = :id AND original_date = :original",
        {{"id", target.schedule_id},
         {"original", format_date(target.original)},
         {"moved_date", format_date(*to)},
         {"moved_time", time}});
  }
  return Response::no_content();
}

// The path names the original date, not the day the occurrence is shown on now.
Response unmove(Request& request, store::AccountScope& scope) {
  auto target = occurrence_target(scope, request, request.path_param("originalDate"), "originalDate");
  set_state(scope, target, "moved_date = NULL, moved_time = NULL");
  return Response::no_content();
}

}  // namespace

// Setting done or skipped takes the date in the body as onDate; undoing takes it in the path.
// Moves use the original date in the path both ways.
void add_occurrence_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/schedules/occurrences", list_occurrences);
  routes.read("GET", "/api/today", today);
  routes.write("POST", "/api/schedules/{scheduleId}/completions", complete);
  routes.write("DELETE", "/api/schedules/{scheduleId}/completions/{date}", uncomplete);
  routes.write("POST", "/api/schedules/{scheduleId}/skips", skip);
  routes.write("DELETE", "/api/schedules/{scheduleId}/skips/{date}", unskip);
  routes.write("PUT", "/api/schedules/{scheduleId}/moves/{originalDate}", move);
  routes.write("DELETE", "/api/schedules/{scheduleId}/moves/{originalDate}", unmove);
}

}  // namespace morvantile::schedule
