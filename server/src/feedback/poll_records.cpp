/*
 * Reads a poll from the store and builds the JSON object that the poll handlers both answer with
 * and decide by. load_poll turns the row, its items and the ballot count into that object, then
 * has poll_closed work out the closed flag from it, so status and endDate must be filled in first.
 */
#include "feedback/poll_records.hpp"

#include "http/problem.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::feedback {

namespace {

nlohmann::json or_null(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nlohmann::json(); }

}  // namespace

http::Problem poll_not_found() { return http::Problem::not_found("This poll does not exist."); }

// Both keys must be present, as reading a missing one from a const object is not allowed. Times
// are compared as text, which needs endDate and now_text() in one sortable form; a null endDate
// never closes a poll.
bool poll_closed(const nlohmann::json& poll) {
  if (poll["status"] == "ended") return true;
  return poll["endDate"].is_string() && poll["endDate"].get<std::string>() <= store::now_text();
}

nlohmann::json load_poll(store::AccountScope& scope, const std::string& given) {
  const auto id = text::lower_case(given);
  // A malformed id gets the same 404 as an unknown one.
  if (!store::is_uuid(id)) throw poll_not_found();
  auto row = scope.shared().query_one(
      "SELECT p.id, p.title, p.description, p.status, p.end_date, p.started_at, p.ended_at, p.created_at, "
      "(SELECT COUNT(*) FROM poll_ballots b WHERE b.poll_id = p.id) AS ballot_count "
      "FROM polls p WHERE p.id = :id",
      {{"id", id}});
  if (!row) throw poll_not_found();
  auto items = nlohmann::json::array();
  for (const auto& item : scope.shared().query(
           "SELECT id, title, description FROM poll_items WHERE poll_id = :id "
           "ORDER BY position",
           {{"id", id}}))
    items.push_back({{"id", item.text("id")}, {"title", item.text("title")}, {"description", item.text("description")}});
  nlohmann::json poll = {{"id", row->text("id")},
                         {"title", row->text("title")},
                         {"description", row->text("description")},
                         {"status", row->text("status")},
                         {"endDate", or_null(row->optional_text("end_date"))},
                         {"startedAt", or_null(row->optional_text("started_at"))},
                         {"endedAt", or_null(row->optional_text("ended_at"))},
                         {"createdAt", row->text("created_at")},
                         {"items", items},
                         {"ballotCount", row->integer("ballot_count")}};
  poll["closed"] = poll_closed(poll);
  return poll;
}

}  // namespace morvantile::feedback
