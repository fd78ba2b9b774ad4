// Cards of a project: create, read, edit, delete, moves one by one or in
// batches applied in order, archiving a card or a whole column, restoring,
// and the paged list of archived cards.
#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "projects/board_layout.hpp"
#include "projects/project_records.hpp"
#include "projects/project_routes.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <algorithm>

namespace morvantile::projects {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

bool has_column(const ProjectRow& project, const std::string& status) {
  return std::find(project.statuses.begin(), project.statuses.end(), status) != project.statuses.end();
}

Problem no_such_column(const std::string& field, const std::string& status) {
  return Problem::invalid(field, "This board has no column named “" + status + "”.");
}

// Equal instants pass. It must run before body.finish so that its error is reported along with the
// other field errors.
void check_dates(http::JsonBody& body, const std::optional<std::string>& start, const std::optional<std::string>& due) {
  // Stored instants sort as text.
  if (start && due && *start > *due) body.fail("startAt", "invalid", "Must not be after the due date.");
}

// The readers record field errors on the body instead of throwing, and body.finish ends a request
// that has some. That is why the required title can be dereferenced afterwards without another
// test.
Response create_item(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto title = read_card_title(body, http::Presence::required);
  auto details = read_card_details(body);
  auto status = body.string("status");
  auto start = read_instant(body, "startAt");
  auto due = read_instant(body, "dueAt");
  // Here value_or folds the two levels of read_instant into one: an absent date and a null date
  // both end up as NULL in the new row.
  check_dates(body, start.value_or(std::nullopt), due.value_or(std::nullopt));
  body.finish();
  // Without a status the card goes to the first column; front() relies on read_statuses refusing
  // an empty column list. A given name is trimmed because stored column names are trimmed as well.
  const auto column = status ? text::trim_white_space(*status) : project.statuses.front();
  if (!has_column(project, column)) throw no_such_column("status", column);
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  // The position is worked out from the live cards before the insert, so the new card lands after
  // them. Both timestamps share :now and start out equal.
  scope.exec(
      "INSERT INTO project_items (id, account_id, project_id, title, details, status, position, start_at, due_at, "
      "created_at, updated_at) VALUES (:id, :account, :project, :title, :details, :status, :position, :start, :due, "
      ":now, :now)",
      {{"id", id},
       {"project", project.id},
       {"title", *title},
       {"details", details.value_or("")},
       {"status", column},
       {"position", end_of_column(scope, project.id, column)},
       {"start", start.value_or(std::nullopt)},
       {"due", due.value_or(std::nullopt)},
       {"now", now}});
  // Read back from the table, so the answer has the same shape and values as a later GET.
  return Response::json(item_json(load_item(scope, id)), 201);
}

Response get_item(Request& request, store::AccountScope& scope) {
  return Response::json(item_json(load_item(scope, path_id(request, "itemId"))));
}

Response update_item(Request& request, store::AccountScope& scope) {
  // Loaded before the body is read: an unknown card answers not-found whatever was sent, and the
  // stored dates are needed for the check below.
  const auto item = load_item(scope, path_id(request, "itemId"));
  http::JsonBody body(request);
  auto title = read_card_title(body, http::Presence::optional);
  auto details = read_card_details(body);
  auto start = read_instant(body, "startAt");
  auto due = read_instant(body, "dueAt");
  // A date that was not sent is taken from the stored row, so sending startAt alone is still
  // compared with the existing due date. A date sent as null counts as empty and passes.
  check_dates(body, start ? *start : item.optional_text("start_at"), due ? *due : item.optional_text("due_at"));
  body.finish();
  const auto id = item.text("id");
  // Collects one assignment per field that was sent. Each piece ends in a comma because updated_at
  // always follows: a title alone gives "title = :title, updated_at = :now". Only fixed text
  // enters the SQL; the values travel as parameters. With no fields sent, updated_at still
  // changes.
  std::string sets;
  store::Params params{{"id", id}, {"now", store::now_text()}};
  if (title) sets += "title = :title, ", params.emplace_back("title", *title);
  if (details) sets += "details = :details, ", params.emplace_back("details", *details);
  // The outer optional says whether the field was sent. The inner one is the value to store, and
  // when it is empty the date is cleared.
  if (start) sets += "start_at = :start, ", params.emplace_back("start", *start);
  if (due) sets += "due_at = :due, ", params.emplace_back("due", *due);
  scope.exec("UPDATE project_items SET " + sets + "updated_at = :now WHERE account_id = :account AND id = :id", params);
  return Response::json(item_json(load_item(scope, id)));
}

Response delete_item(Request& request, store::AccountScope& scope) {
  // The count of deleted rows doubles as the existence check, so no card has to be loaded first.
  if (scope.exec("DELETE FROM project_items WHERE account_id = :account AND id = :id",
                 {{"id", path_id(request, "itemId")}}) != 1)
    throw card_not_found();
  return Response::no_content();
}

// One move after checking: the id is lower-case and the index is 0 or more, counted in the target
// column once the card has been taken out.
struct Move {
  std::string item_id;
  std::string status;
  std::size_t index;
};

// One move from a JSON object; field errors name the move, as in `moves[2].index`.
std::optional<Move> read_move(http::JsonBody& body, const json& value, const std::string& prefix) {
  if (!value.is_object()) return body.fail(prefix, "invalid_type", "Each move is an object."), std::nullopt;
  // A body of its own for each move keeps the plain field names apart; the errors are then copied
  // to the outer body under the prefix, so that one request can report the errors of several
  // moves.
  http::JsonBody move(value);
  auto item_id = move.string("itemId", http::Presence::required);
  auto status = move.string("status", http::Presence::required);
  auto index = move.integer("index", http::Presence::required);
  if (index && *index < 0) move.fail("index", "invalid", "The index is 0 or more.");
  // Checks the form of the id only; whether the card is on the board is decided in apply_moves,
  // which answers with the same message.
  if (item_id && !store::is_uuid(text::lower_case(*item_id)))
    move.fail("itemId", "invalid", "This card is not on this board.");
  for (const auto& error : move.errors()) body.fail(prefix + "." + error.field, error.code, error.message);
  if (!move.ok()) return std::nullopt;
  // The sign was tested above because the cast would turn -1 into a huge index, which
  // BoardLayout::move would quietly treat as the end of the column.
  return Move{text::lower_case(*item_id), *status, static_cast<std::size_t>(*index)};
}

// Applies the moves in order to the board as it is now. A card that is not a
// live card of this board (another project's, another account's, archived or
// gone) refuses the whole batch.
void apply_moves(store::AccountScope& scope, const ProjectRow& project, const std::vector<Move>& moves,
                 const std::string& field_prefix) {
  // The board is loaded once and every move works on the result of the one before: on [A, B, C],
  // moving A to 2 and then B to 2 gives [C, A, B].
  auto layout = BoardLayout::load(scope, project.id, project.statuses);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // A batch names the move in its error field, such as "moves[2].itemId"; a single move passes
    // no prefix and gets plain "itemId".
    const auto prefix = field_prefix.empty() ? std::string() : field_prefix + "[" + std::to_string(i) + "].";
    if (!layout.has_card(moves[i].item_id)) throw Problem::invalid(prefix + "itemId", "This card is not on this board.");
    // Must come before layout.move, which reaches the target column with at() and would throw a
    // different error for an unknown name.
    if (!layout.has_column(moves[i].status)) throw no_such_column(prefix + "status", moves[i].status);
    layout.move(moves[i].item_id, moves[i].status, moves[i].index);
  }
  // Written after the last move has been accepted, so a refused move leaves the rows of the
  // earlier ones as they were. A card moved away and back costs no update.
  layout.save(scope);
}

Response move_items(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto list = body.array("moves", http::Presence::required);
  // Refused moves are left out of this list, so its numbering matches the request only when none
  // failed. body.finish guarantees that before apply_moves uses the positions in its error fields.
  // A list over the limit is not read at all.
  std::vector<Move> moves;
  if (list && list->size() > max_moves_per_batch)
    body.fail("moves", "too_many", "A batch holds at most " + std::to_string(max_moves_per_batch) + " moves.");
  else if (list)
    for (std::size_t i = 0; i < list->size(); ++i)
      if (auto move = read_move(body, (*list)[i], "moves[" + std::to_string(i) + "]")) moves.push_back(*move);
  body.finish();
  apply_moves(scope, project, moves, "moves");
  return Response::no_content();
}

Response move_item(Request& request, store::AccountScope& scope) {
  const auto item = load_item(scope, path_id(request, "itemId"));
  http::JsonBody body(request);
  auto status = body.string("status", http::Presence::required);
  auto index = body.integer("index", http::Presence::required);
  if (index && *index < 0) body.fail("index", "invalid", "The index is 0 or more.");
  body.finish();
  // An archived card is not part of the loaded layout, so apply_moves would say it is not on this
  // board. This test comes first to give the real reason.
  if (!item.is_null("archived_at")) throw Problem::conflict("Restore this card before moving it.");
  apply_moves(scope, load_project(scope, item.text("project_id")),
              {Move{item.text("id"), *status, static_cast<std::size_t>(*index)}}, "");
  return Response::json(item_json(load_item(scope, item.text("id"))));
}

// Asking for the state the card is already in writes nothing, so archiving twice keeps the first
// instant and restoring a live card does not move it.
Response set_item_archived(Request& request, store::AccountScope& scope) {
  const auto item = load_item(scope, path_id(request, "itemId"));
  http::JsonBody body(request);
  auto archived = body.boolean("archived", http::Presence::required);
  body.finish();
  const auto id = item.text("id");
  const auto now = store::now_text();
  if (*archived && item.is_null("archived_at")) {
    // Status and position stay in the row; the status is what lets a later restore find the column
    // again.
    scope.exec("UPDATE project_items SET archived_at = :now, updated_at = :now WHERE account_id = :account AND id = :id",
               {{"now", now}, {"id", id}});
  } else if (!*archived && !item.is_null("archived_at")) {
    // Back to the end of its column, or of the first one when its column is gone.
    const auto project = load_project(scope, item.text("project_id"));
    const auto status = has_column(project, item.text("status")) ? item.text("status") : project.statuses.front();
    // The position is computed while this card is still archived, so end_of_column does not count
    // it. The old position is dropped because the others may have been renumbered since.
    scope.exec("UPDATE project_items SET archived_at = NULL, status = :status, position = :position, updated_at = :now "
               "WHERE account_id = :account AND id = :id",
               {{"status", status}, {"position", end_of_column(scope, project.id, status)}, {"now", now}, {"id", id}});
  }
  return Response::json(item_json(load_item(scope, id)));
}

Response archive_column(Request& request, store::AccountScope& scope) {
  const auto project = load_project(scope, path_id(request, "projectId"));
  http::JsonBody body(request);
  auto status = body.string("status", http::Presence::required);
  body.finish();
  if (!has_column(project, *status)) throw no_such_column("status", *status);
  // One statement gives all the cards the same instant, and cards archived earlier keep theirs.
  // The column itself stays on the board, and an empty one answers 0.
  const auto archived = scope.exec(
      "UPDATE project_items SET archived_at = :now, updated_at = :now WHERE account_id = :account "
      "AND project_id = :project AND status = :status AND archived_at IS NULL",
      {{"now", store::now_text()}, {"project", project.id}, {"status", *status}});
  return Response::json({{"archived", archived}});
}

Response list_archived_items(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto project = load_project(scope, path_id(request, "projectId"));
  json items = json::array();
  // The id breaks ties, which are common because archive_column stamps many cards with one
  // instant. The columns of the after clause, the ORDER BY and the values handed to page.answer
  // must name the same pair in the same order, or pages would skip or repeat cards.
  for (const auto& row : scope.query(std::string(item_columns) +
                                         "WHERE account_id = :account AND project_id = :project AND archived_at IS NOT "
                                         "NULL" +
                                         page.after_clause({"archived_at", "id"}, http::SortOrder::descending) +
                                         " ORDER BY archived_at DESC, id DESC LIMIT :limit",
                                     page.params({{"project", project.id}})))
    items.push_back(item_json(row));
  return Response::json(
      page.answer(std::move(items), [](const json& item) { return json::array({item["archivedAt"], item["id"]}); }));
}

}  // namespace

// Handlers that change rows are registered with write, and those that just query with read; a new
// route should keep to that split.
void add_project_item_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.write("POST", "/api/projects/{projectId}/items", create_item);
  routes.write("POST", "/api/projects/{projectId}/items/move", move_items);
  routes.write("POST", "/api/projects/{projectId}/archive-column", archive_column);
  routes.read("GET", "/api/projects/{projectId}/archived-items", list_archived_items);
  routes.read("GET", "/api/project-items/{itemId}", get_item);
  routes.write("PATCH", "/api/project-items/{itemId}", update_item);
  routes.write("DELETE", "/api/project-items/{itemId}", delete_item);
  routes.write("POST", "/api/project-items/{itemId}/move", move_item);
  routes.write("PUT", "/api/project-items/{itemId}/archived", set_item_archived);
}

}  // namespace morvantile::projects
