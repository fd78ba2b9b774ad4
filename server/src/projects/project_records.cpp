/*
 * Turns project and card rows into the JSON the routes answer, and checks the fields they accept.
 * The loaders throw not-found when the account has no such row, so callers go on with a row in
 * hand. The field readers do not throw: they record an error on the body and return nothing, and
 * the caller must call body.finish before using a required value. Project names and card titles go
 * through one shared rule for single lines.
 */
#include "projects/project_records.hpp"

#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <set>

namespace morvantile::projects {

using nlohmann::json;

http::Problem project_not_found() { return http::Problem::not_found("This project no longer exists."); }
http::Problem card_not_found() { return http::Problem::not_found("This card no longer exists."); }

std::string path_id(const http::Request& request, const std::string& name) {
  auto id = text::lower_case(request.path_param(name));
  return store::is_uuid(id) ? id : std::string();
}

namespace {

// Gives an empty column as JSON null, so the key is present in the answer either way.
json text_or_null(const store::Row& row, const char* column) {
  return row.is_null(column) ? json(nullptr) : json(row.text(column));
}

}  // namespace

ProjectRow load_project(store::AccountScope& scope, const std::string& project_id) {
  auto row = scope.query_one(
      "SELECT id, name, statuses, archived_at FROM projects WHERE account_id = :account AND id = :id",
      {{"id", project_id}});
  if (!row) throw project_not_found();
  // The column names are kept in one text column as a JSON array, in board order. Text that is not
  // an array of strings makes this throw.
  return ProjectRow{row->text("id"), row->text("name"), json::parse(row->text("statuses")).get<std::vector<std::string>>(),
                    row->optional_text("archived_at")};
}

json project_json(store::AccountScope& scope, const std::string& project_id, bool with_items) {
  auto row = scope.query_one(
      "SELECT id, name, statuses, archived_at, created_at, updated_at FROM projects "
      "WHERE account_id = :account AND id = :id",
      {{"id", project_id}});
  if (!row) throw project_not_found();
  const auto statuses = json::parse(row->text("statuses"));
  json counts = json::object();
  // Each column starts at 0 because GROUP BY returns no row for an empty one: with columns A and B
  // and three cards in A, the counts are A 3 and B 0.
  for (const auto& status : statuses) counts[status.get<std::string>()] = 0;
  // A live card whose status is not a column of the board is left out of the counts; without the
  // contains test its status would appear as an extra key.
  for (const auto& count : scope.query("SELECT status, COUNT(*) AS n FROM project_items WHERE account_id = :account "
                                       "AND project_id = :id AND archived_at IS NULL GROUP BY status",
                                       {{"id", project_id}}))
    if (counts.contains(count.text("status"))) counts[count.text("status")] = count.integer("n");
  json project = {{"id", row->text("id")},
                  {"name", row->text("name")},
                  {"statuses", statuses},
                  {"archivedAt", text_or_null(*row, "archived_at")},
                  {"itemCounts", counts},
                  {"createdAt", row->text("created_at")},
                  {"updatedAt", row->text("updated_at")}};
  if (with_items) {
    json items = json::array();
    // Sorted by position over the whole project, so cards of different columns alternate. Within
    // one status they are in board order, with the id deciding between equal positions, as in
    // BoardLayout::load.
    for (const auto& item : scope.query(std::string(item_columns) +
                                            "WHERE account_id = :account AND project_id = :id AND archived_at IS NULL "
                                            "ORDER BY position, id",
                                        {{"id", project_id}}))
      items.push_back(item_json(item));
    project["items"] = std::move(items);
  }
  return project;
}

// Reads every column that item_columns selects, so rows must come from a query that starts with
// it. A key added here needs its column added there.
json item_json(const store::Row& row) {
  return {{"id", row.text("id")},
          {"projectId", row.text("project_id")},
          {"title", row.text("title")},
          {"details", row.text("details")},
          {"status", row.text("status")},
          {"position", row.integer("position")},
          {"startAt", text_or_null(row, "start_at")},
          {"dueAt", text_or_null(row, "due_at")},
          {"archivedAt", text_or_null(row, "archived_at")},
          {"createdAt", row.text("created_at")},
          {"updatedAt", row.text("updated_at")}};
}

store::Row load_item(store::AccountScope& scope, const std::string& item_id) {
  // The shared SELECT text ends in a space, so the condition can be appended directly.
  auto row = scope.query_one(std::string(item_columns) + "WHERE account_id = :account AND id = :id", {{"id", item_id}});
  if (!row) throw card_not_found();
  return *row;
}

// Takes the highest position and not the number of cards, since archiving and deleting leave gaps:
// live cards at 0, 1 and 4 give 5, whereas a count would give 3 and place the card before the last
// one.
std::int64_t end_of_column(store::AccountScope& scope, const std::string& project_id, const std::string& status) {
  auto row = scope.query_one(
      "SELECT MAX(position) AS last FROM project_items WHERE account_id = :account AND project_id = :project "
      "AND status = :status AND archived_at IS NULL",
      {{"project", project_id}, {"status", status}});
  // MAX over no rows still returns one row, holding NULL; the null test turns that into position 0
  // for an empty column.
  return row && !row->is_null("last") ? row->integer("last") + 1 : 0;
}

namespace {

// A trimmed one-line text of 1..max characters.
std::optional<std::string> read_line(http::JsonBody& body, const std::string& field, http::Presence presence,
                                     std::size_t max, const std::string& empty_message, const std::string& thing) {
  auto typed = body.string(field, presence);
  // Nothing was read, so no rule is applied; an optional field that is absent passes through here
  // without an error.
  if (!typed) return std::nullopt;
  // Trimming comes first, so a text of spaces counts as empty and surrounding spaces do not use up
  // the limit.
  auto line = text::trim_white_space(*typed);
  if (line.empty()) return body.fail(field, "required", empty_message), std::nullopt;
  if (line.find_first_of("\r\n") != std::string::npos)
    return body.fail(field, "invalid", thing + " is one line."), std::nullopt;
  // Counts code points, not bytes, so an accented letter stored as two UTF-8 bytes still counts
  // once. A text of exactly max characters passes.
  if (text::code_points(line) > max)
    return body.fail(field, "too_long", thing + " is at most " + std::to_string(max) + " characters."), std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> read_project_name(http::JsonBody& body, http::Presence presence) {
  return read_line(body, "name", presence, max_project_name_characters, "Give the project a name.", "A project name");
}

// Stops at the first problem, so a bad list yields one error. The names come back in the order
// sent, which becomes the board order.
std::optional<std::vector<std::string>> read_statuses(http::JsonBody& body) {
  auto list = body.array("statuses", http::Presence::required);
  if (!list) return std::nullopt;
  const std::string rule = "Check the column names: each needs one, and no two can match.";
  // Other code takes statuses.front() as the default column, so an empty list must not get
  // through.
  if (list->empty()) return body.fail("statuses", "required", "A board needs at least one column."), std::nullopt;
  if (list->size() > max_columns)
    return body.fail("statuses", "too_many", "A board has at most " + std::to_string(max_columns) + " columns."),
           std::nullopt;
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const auto& item : *list) {
    if (!item.is_string()) return body.fail("statuses", "invalid_type", "Column names are strings."), std::nullopt;
    auto name = text::trim_white_space(item.get<std::string>());
    // The insert reports false for a name already seen. Names are compared after trimming but with
    // their case: "Done" and "Done " clash, while "Done" and "done" do not.
    if (name.empty() || !seen.insert(name).second) return body.fail("statuses", "invalid", rule), std::nullopt;
    if (text::code_points(name) > max_column_name_characters || name.find_first_of("\r\n") != std::string::npos)
      return body.fail("statuses", "too_long",
                       "A column name is one line of at most " + std::to_string(max_column_name_characters) +
                           " characters."),
             std::nullopt;
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::string> read_card_title(http::JsonBody& body, http::Presence presence) {
  return read_line(body, "title", presence, max_card_title_characters, "Give the card a title.", "A card title");
}

std::optional<std::string> read_card_details(http::JsonBody& body) {
  auto details = body.string("details");
  // The limit is in bytes, so accented text reaches it with fewer characters. The message divides
  // by 1000: 200000 bytes read as 200 kB. Details are not trimmed and may be empty.
  if (details && details->size() > max_card_details_bytes)
    return body.fail("details", "too_long", "Details are at most " + std::to_string(max_card_details_bytes / 1000) +
                                                " kB of text."),
           std::nullopt;
  return details;
}

std::optional<std::optional<std::string>> read_instant(http::JsonBody& body, const std::string& field) {
  if (!body.has(field)) return std::nullopt;
  // An outer value holding an empty inner one, which means "clear the date". Returning
  // std::nullopt here would read as "not sent" and leave the old date in place.
  if (body.is_null(field)) return std::optional<std::string>();
  auto typed = body.string(field);
  if (!typed) return std::nullopt;
  auto instant = store::parse_instant(*typed);
  if (!instant) return body.fail(field, "invalid", "Enter a date and time."), std::nullopt;
  // Rewritten into the one stored format, which check_dates relies on when it compares two
  // instants as text.
  return std::optional<std::string>(store::format_instant(*instant));
}

}  // namespace morvantile::projects
