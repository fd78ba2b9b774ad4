// Schedules: the paged list (active, or past: archived or ended), one
// schedule, create, replace or archive, delete, and changing a schedule from a
// date on, which ends it the day before and continues in a new schedule.
#include "app/area_routes.hpp"
#include "http/paging.hpp"
#include "schedule/schedule_records.hpp"
#include "schedule/schedule_routes.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

#include <algorithm>

namespace morvantile::schedule {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using time::format_date;
using nlohmann::json;

// Lower-cases the id to match the stored form. A malformed id gets the same not-found answer as an
// unknown one, before any query runs.
std::string schedule_id(const Request& request) {
  auto id = request.path_param("scheduleId");
  std::transform(id.begin(), id.end(), id.begin(), ::tolower);
  if (!store::is_uuid(id)) throw Problem::not_found("This schedule no longer exists.");
  return id;
}

// Matches the text anywhere in the name, with "!" put before LIKE's own signs so they are taken
// literally: "50%_A" becomes "%50!%!_a%". The query must therefore say ESCAPE '!'. Lower-casing
// suits name_key, which is stored lower-cased.
std::string like_pattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '!') pattern += '!';
    pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return pattern + "%";
}

// A one-off whose day has passed (unless it is a task still waiting to be
// checked off), or a rule whose last day has passed.
const char* expired_condition =
    "((s.ends_on IS NOT NULL AND s.ends_on < :today) OR (s.freq = 'once' AND s.starts_on < :today AND "
    "(s.kind <> 'task' OR EXISTS (SELECT 1 FROM schedule_occurrences o WHERE o.account_id = :account AND "
    "o.schedule_id = s.id AND o.original_date = s.starts_on AND (o.done_at IS NOT NULL OR o.skipped_at IS NOT NULL)))))";

// The SQL is built from fixed pieces while the user's text is only bound as a parameter. Status
// and sort are checked before anything is read from the schedules.
Response list_schedules(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto status = request.query_param("status").value_or("active");
  if (status != "active" && status != "past") throw Problem::invalid("status", "Use active or past.");
  const auto sort = request.query_param("sort").value_or("name");
  if (sort != "name") throw Problem::invalid("sort", "Schedules sort by name.");
  const auto time = time::AccountCalendar::of_account(scope);
  const auto today = format_date(time.days.local_day(store::now()));
  // On PostgreSQL the database's locale could order names differently; "C" compares bytes. The
  // page condition and ORDER BY must use the same collation, or rows could be repeated or left out
  // between pages.
  const std::string collate = scope.engine() == store::Engine::postgresql ? " COLLATE \"C\"" : "";
  // The condition carries its own outer parentheses, so NOT covers all of it and every schedule is
  // either active or past. With today 10 March, a one-off workout of the 9th is past, while a
  // one-off task of the 9th stays active until it is done or skipped. Dates compare correctly as
  // text because they are written year first.
  std::string sql = std::string(schedule_columns) + "WHERE s.account_id = :account AND " +
                    (status == "active" ? std::string("s.archived_at IS NULL AND NOT ") + expired_condition
                                        : std::string("(s.archived_at IS NOT NULL OR ") + expired_condition + ")");
  store::Params extra{{"today", today}};
  const auto q = request.query_param("q").value_or("");
  if (!q.empty()) {
    sql += " AND s.name_key LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", like_pattern(q));
  }
  // The id breaks ties, so schedules with the same name keep a fixed order across pages.
  sql += page.after_clause({"s.name_key" + collate, "s.id"}, http::SortOrder::ascending) + " ORDER BY s.name_key" +
         collate + ", s.id LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) items.push_back(schedule_answer(scope, schedule_from_row(row), time));
  // The sort key is the stored lower-cased name.
  auto answer = page.answer(std::move(items), [](const json& item) {
    // The item holds only the name as written, so the key is made again. It must come out the same
    // as lower_key's stored result, or the next page would start at the wrong place.
    std::string key = item["name"];
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return json::array({key, item["id"]});
  });
  return Response::json(answer);
}

Response get_schedule(Request& request, store::AccountScope& scope) {
  auto record = load_schedule(scope, schedule_id(request));
  return Response::json(schedule_answer(scope, record, time::AccountCalendar::of_account(scope)));
}

// Field and subject errors are gathered first and nothing is written until body.finish() has
// passed. The schedule is then read back, since the subject's name and the timestamps come from
// the database.
Response create_schedule(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto fields = read_schedule_fields(body);
  check_subjects(scope, fields, body);
  body.finish();
  const auto id = store::new_uuid();
  insert_schedule(scope, id, fields, std::nullopt);
  return Response::json(schedule_answer(scope, load_schedule(scope, id), time::AccountCalendar::of_account(scope)), 201);
}

// A body with "archived" and no "kind" only archives or restores; any other body replaces all the
// fields, so it has to be complete and not just hold the changes.
Response update_schedule(Request& request, store::AccountScope& scope) {
  const auto id = schedule_id(request);
  http::JsonBody body(request);
  // Loaded only for its not-found error, which thus comes before any complaint about the fields.
  load_schedule(scope, id);
  if (body.has("archived") && !body.has("kind")) {
    auto archived = body.boolean("archived", http::Presence::required);
    body.finish();
    // COALESCE keeps the first archive time when an archived schedule is archived again; only
    // updated_at moves on.
    scope.exec(*archived ? "UPDATE schedules SET archived_at = COALESCE(archived_at, :now), updated_at = :now "
                           "WHERE account_id = :account AND id = :id"
                         : "UPDATE schedules SET archived_at = NULL, updated_at = :now "
                           "WHERE account_id = :account AND id = :id",
               {{"id", id}, {"now", store::now_text()}});
  } else {
    auto fields = read_schedule_fields(body);
    check_subjects(scope, fields, body);
    body.finish();
    replace_schedule_fields(scope, id, fields);
  }
  return Response::json(schedule_answer(scope, load_schedule(scope, id), time::AccountCalendar::of_account(scope)));
}

// The count of deleted rows doubles as the existence check, so no separate read is needed.
Response delete_schedule(Request& request, store::AccountScope& scope) {
  // Its occurrence states go with it (ON DELETE CASCADE).
  if (scope.exec("DELETE FROM schedules WHERE account_id = :account AND id = :id", {{"id", schedule_id(request)}}) != 1)
    throw Problem::not_found("This schedule no longer exists.");
  return Response::no_content();
}

// The earlier schedule keeps its rule, its name and every occurrence state
// before `fromDate`, and now ends the day before; the new one takes the new
// fields and the states of occurrences from `fromDate` on, so a move, skip or
// completion already made there stays. A change from the first day on has
// nothing to keep and changes the schedule itself.
Response split_schedule(Request& request, store::AccountScope& scope) {
  const auto id = schedule_id(request);
  auto old = load_schedule(scope, id);
  http::JsonBody body(request);
  std::optional<Day> from;
  if (auto text = body.string("fromDate", http::Presence::required)) {
    from = time::parse_date(*text);
    if (!from) body.fail("fromDate", "invalid", "Use a date such as 2026-03-31.");
  }
  // A missing startsOn takes the split date. If fromDate is itself missing or malformed there is
  // no default, and startsOn is reported too.
  auto fields = read_schedule_fields(body, from);
  // An earlier start would let the new rule give dates that the old schedule still covers.
  if (from && fields.rule.starts_on < *from)
    body.fail("startsOn", "invalid", "The changes start on or after the date they apply from.");
  check_subjects(scope, fields, body);
  body.finish();
  const auto time = time::AccountCalendar::of_account(scope);
  // From here on `from` can be dereferenced, as body.finish() has dealt with a missing or
  // malformed one.
  if (old.fields.rule.freq == Freq::once)
    throw Problem::invalid("fromDate", "A one-off has nothing to change from a date on; edit it instead.");
  // Also taken when the two dates are equal, since the old schedule would otherwise end the day
  // before it starts. The id stays the same and the answer is a plain one, not the 201 of a new
  // schedule.
  if (*from <= old.fields.rule.starts_on) {
    replace_schedule_fields(scope, id, fields);
    return Response::json(schedule_answer(scope, load_schedule(scope, id), time));
  }
  // A last day equal to fromDate is allowed: a schedule ending on 31 March and split that day then
  // ends on the 30th.
  if (old.fields.rule.ends_on && *old.fields.rule.ends_on < *from)
    throw Problem::invalid("fromDate", "This schedule ends before that date.");
  const auto new_id = store::new_uuid();
  // Must come before the states are moved, because their schedule_id refers to a row in schedules.
  insert_schedule(scope, new_id, fields, id);
  const auto from_text = format_date(*from);
  // Sets only the end and leaves the rest of the old rule alone: a split from 2026-03-31 ends it
  // on 2026-03-30.
  scope.exec("UPDATE schedules SET ends_on = :ends_on, updated_at = :now WHERE account_id = :account AND id = :id",
             {{"id", id}, {"ends_on", format_date(*from - std::chrono::days(1))}, {"now", store::now_text()}});
  // Chosen by original date, so with a split from 31 March an occurrence of the 30th moved to 2
  // April stays with the old schedule. The new id has no states yet, so the primary key cannot
  // clash.
  scope.exec("UPDATE schedule_occurrences SET schedule_id = :new_id WHERE account_id = :account AND "
             "schedule_id = :id AND original_date >= :from",
             {{"id", id}, {"new_id", new_id}, {"from", from_text}});
  return Response::json(schedule_answer(scope, load_schedule(scope, new_id), time), 201);
}

}  // namespace

// The name in braces must stay "scheduleId", which schedule_id asks for.
void add_schedule_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/schedules", list_schedules);
  routes.write("POST", "/api/schedules", create_schedule);
  routes.read("GET", "/api/schedules/{scheduleId}", get_schedule);
  routes.write("PATCH", "/api/schedules/{scheduleId}", update_schedule);
  routes.write("DELETE", "/api/schedules/{scheduleId}", delete_schedule);
  routes.write("POST", "/api/schedules/{scheduleId}/split", split_schedule);
}

}  // namespace morvantile::schedule
