// Polls: the open poll and the voter's ballot, and for administrators the
// drafts, starting, ending, the archive and the results.
#include "app/area_routes.hpp"
#include "feedback/feedback_records.hpp"
#include "feedback/feedback_routes.hpp"
#include "feedback/poll_ranking.hpp"
#include "feedback/poll_records.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "store/store_error.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace morvantile::feedback {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::size_t max_proposals = 50;
constexpr std::size_t max_title_length = 200;
constexpr std::size_t max_description_length = 5000;

Problem poll_not_open() { return Problem::conflict("This poll is not open for voting."); }
Problem poll_has_closed() { return Problem::conflict("This poll has closed and votes can no longer be changed."); }

std::string trimmed(const std::string& text) { return text::trim_white_space(text); }

// A stable order per voter, different for each: proposals sorted by a hash
// of the voter and the proposal.
std::uint64_t voter_hash(const std::string& voter, const std::string& item) {
  // Unsigned arithmetic wraps, so overflow is defined here, and the cast gives the same value
  // whether char is signed or not. A change to this function reshuffles the proposals for voters
  // in the middle of a poll.
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : voter + "/" + item) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// Parsing is told not to throw: text that is not JSON yields a value that is no array, and so an
// empty list. ["a", 3, "b"] gives a and b.
std::vector<std::string> id_list(const std::string& stored) {
  auto parsed = json::parse(stored, nullptr, false);
  std::vector<std::string> ids;
  if (parsed.is_array())
    for (const auto& id : parsed)
      if (id.is_string()) ids.push_back(id.get<std::string>());
  return ids;
}

// Relies on there being at most one active poll, which start_poll sees to.
std::optional<json> active_poll(store::AccountScope& scope) {
  auto row = scope.shared().query_one("SELECT id FROM polls WHERE status = 'active'");
  if (!row) return std::nullopt;
  return load_poll(scope, row->text("id"));
}

Response current_poll(Request&, store::AccountScope& scope) {
  auto poll = active_poll(scope);
  if (!poll) return Response::json({{"poll", nullptr}, {"items", json::array()}, {"ballot", nullptr}});
  // The items inside poll keep the poll's own order, while the top-level items are sorted for this
  // voter.
  auto items = (*poll)["items"];
  std::vector<json> shuffled(items.begin(), items.end());
  std::sort(shuffled.begin(), shuffled.end(), [&](const json& a, const json& b) {
    return voter_hash(scope.account_id(), a["id"]) < voter_hash(scope.account_id(), b["id"]);
  });
  json ballot = nullptr;
  if (auto row = scope.query_one(
          "SELECT yes, indifferent, no FROM poll_ballots WHERE poll_id = :id AND account_id = :account",
          {{"id", (*poll)["id"].get<std::string>()}}))
    ballot = {{"yes", id_list(row->text("yes"))},
              {"indifferent", id_list(row->text("indifferent"))},
              {"no", id_list(row->text("no"))}};
  return Response::json({{"poll", *poll}, {"items", shuffled}, {"ballot", ballot}});
}

// Checks the whole body against the poll before anything is written: the lanes, then the comments,
// then the poll's state. The ballot replaces the voter's former one, and the comments become
// feedback rows.
Response save_ballot(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  http::JsonBody body(request);
  // placed spans all three lanes, so an id in yes and again in no is a duplicate too.
  std::set<std::string> known, placed;
  for (const auto& item : poll["items"]) known.insert(item["id"].get<std::string>());
  std::map<std::string, std::vector<std::string>> lanes;
  for (const char* lane : {"yes", "indifferent", "no"}) {
    auto ids = body.array(lane, std::string_view(lane) == "indifferent" ? http::Presence::optional
                                                                         : http::Presence::required);
    auto& list = lanes[lane];
    if (!ids) continue;
    for (const auto& id : *ids) {
      // An entry that is not text becomes empty text, which is no proposal's id, and gets the same
      // error as an unknown one. The loop leaves a lane at its first fault.
      const auto text = id.is_string() ? text::lower_case(id.get<std::string>()) : std::string();
      if (!known.count(text)) {
        body.fail(lane, "invalid", "Name only proposals of this poll.");
        break;
      }
      if (!placed.insert(text).second) {
        body.fail(lane, "duplicate", "Place each proposal once.");
        break;
      }
      // The order sent is kept, since rank_proposals reads position as preference.
      list.push_back(text);
    }
  }
  // Keyed by the lower-cased id, so two keys that differ in case alone name one proposal, and the
  // first one read is kept. Unlike in the lanes, a bad comment does not stop the check of the
  // rest.
  std::map<std::string, std::string> comments;
  if (auto given = body.object("comments")) {
    for (const auto& [id, value] : given->items()) {
      const auto item = text::lower_case(id);
      const auto field = "comments/" + id;
      if (!known.count(item)) {
        body.fail(field, "invalid", "Comment only on proposals of this poll.");
        continue;
      }
      if (!value.is_string()) {
        body.fail(field, "invalid_type", "A comment is text.");
        continue;
      }
      auto comment = trimmed(value.get<std::string>());
      // A blank comment is dropped without an error, so a client may send a field for each
      // proposal.
      if (comment.empty()) continue;
      if (text::code_points(comment) > max_message_length)
        body.fail(field, "too_long", "Keep it under " + std::to_string(max_message_length) + " characters");
      else comments.emplace(item, std::move(comment));
    }
  }
  body.finish();
  // Comes after finish(), so faults in the body are answered before the poll's state. Status is
  // tested first because poll_closed is true for an ended poll as well, and that one is to be
  // reported as not open.
  if (poll["status"] != "active") throw poll_not_open();
  if (poll_closed(poll)) throw poll_has_closed();
  // Proposals left out are indifferent.
  for (const auto& id : known)
    if (!placed.count(id)) lanes["indifferent"].push_back(id);
  const auto now = store::now_text();
  const auto poll_id = poll["id"].get<std::string>();
  // A second save meets the (poll_id, account_id) conflict and overwrites the lanes and
  // updated_at; created_at keeps the time of the first vote. Lanes are stored as JSON text, the
  // form id_list reads.
  scope.exec(
      "INSERT INTO poll_ballots (poll_id, account_id, yes, indifferent, no, created_at, updated_at) "
      "VALUES (:poll, :account, :yes, :indifferent, :no, :now, :now) ON CONFLICT (poll_id, account_id) DO UPDATE "
      "SET yes = :yes, indifferent = :indifferent, no = :no, updated_at = :now",
      {{"poll", poll_id},
       {"yes", json(lanes["yes"]).dump()},
       {"indifferent", json(lanes["indifferent"]).dump()},
       {"no", json(lanes["no"]).dump()},
       {"now", now}});
  // Comments are added, not replaced: each save that carries one makes a new feedback row, linked
  // to the poll and the proposal by which poll_results counts.
  for (const auto& [item, comment] : comments)
    scope.exec(
        "INSERT INTO feedback (id, account_id, category, message, status, poll_id, poll_item_id, created_at, "
        "last_sender_message_at, user_seen_at) VALUES (:id, :account, 'poll_item', :message, 'new', :poll, :item, "
        ":now, :now, :now)",
        {{"id", store::new_uuid()}, {"message", comment}, {"poll", poll_id}, {"item", item}, {"now", now}});
  return Response::json({{"yes", lanes["yes"]}, {"indifferent", lanes["indifferent"]}, {"no", lanes["no"]}});
}

// ---- administrators

struct PollDraft {
  std::string title;
  std::string description;
  // Empty when the poll has no closing time and runs until it is ended.
  std::optional<std::string> end_date;
  std::vector<std::pair<std::string, std::string>> items;  // title, description
};

std::optional<std::string> bounded_text(http::JsonBody& body, const std::string& field, const json& value,
                                        std::size_t limit) {
  // An empty result means that a failure was recorded in body; text that is merely blank comes
  // back as an empty string, so callers can tell the two apart. The limit counts code points after
  // trimming.
  if (!value.is_string()) {
    body.fail(field, "invalid_type", "Give text.");
    return std::nullopt;
  }
  auto text = trimmed(value.get<std::string>());
  if (text::code_points(text) > limit) {
    body.fail(field, "too_long", "Keep it under " + std::to_string(limit) + " characters");
    return std::nullopt;
  }
  return text;
}

// Serves create_poll and update_poll alike. A field that is left out takes its empty value, not
// the stored one, so an update without items clears the proposals and one without endDate removes
// the closing time.
PollDraft read_poll(Request& request) {
  http::JsonBody body(request);
  PollDraft draft;
  if (auto title = body.string("title", http::Presence::required)) {
    draft.title = bounded_text(body, "title", *title, max_title_length).value_or("");
    if (draft.title.empty()) body.fail("title", "required", "Give the poll a title.");
  }
  if (auto description = body.string("description"))
    draft.description = bounded_text(body, "description", *description, max_description_length).value_or("");
  if (auto end = body.string("endDate")) {
    // The instant is written back with format_instant, so that the stored text has the form
    // poll_closed compares with now_text(). An end exactly at the present moment is refused.
    auto instant = store::parse_instant(*end);
    if (!instant) body.fail("endDate", "invalid", "Enter a valid date and time.");
    else if (*instant <= store::now()) body.fail("endDate", "past", "Must be in the future.");
    else draft.end_date = store::format_instant(*instant);
  }
  if (auto items = body.array("items")) {
    if (items->size() > max_proposals)
      body.fail("items", "too_many", "At most " + std::to_string(max_proposals) + " proposals.");
    // Stops at 50 entries even if more were sent: with 60, the list gets one error for its length
    // and the first 50 are still checked.
    for (std::size_t i = 0; i < items->size() && i < max_proposals; ++i) {
      const auto& item = (*items)[i];
      const auto field = "items/" + std::to_string(i);
      if (!item.is_object()) {
        body.fail(field, "invalid_type", "A proposal is an object with a title.");
        continue;
      }
      auto title = item.contains("title") ? bounded_text(body, field + "/title", item["title"], max_title_length)
                                          : std::optional<std::string>("");
      if (title && title->empty()) body.fail(field + "/title", "required", "Every proposal needs a title.");
      // Left empty only by a failure further down, since a missing or null description counts as
      // blank text.
      std::optional<std::string> details = std::string();
      if (item.contains("description") && !item["description"].is_null())
        details = bounded_text(body, field + "/description", item["description"], max_description_length);
      if (title && details) draft.items.emplace_back(*title, *details);
    }
  }
  body.finish();
  return draft;
}

// Replaces the whole list under new ids instead of matching old entries to new. Ballots name
// proposals by id and would lose them, so update_poll must go on refusing polls that have left the
// draft state. Positions count from 0 in the draft's order.
void write_items(store::AccountScope& scope, const std::string& poll_id, const PollDraft& draft) {
  scope.shared().exec("DELETE FROM poll_items WHERE poll_id = :poll", {{"poll", poll_id}});
  for (std::size_t i = 0; i < draft.items.size(); ++i)
    scope.shared().exec(
        "INSERT INTO poll_items (id, poll_id, position, title, description) "
        "VALUES (:id, :poll, :position, :title, :description)",
        {{"id", store::new_uuid()},
         {"poll", poll_id},
         {"position", static_cast<std::int64_t>(i)},
         {"title", draft.items[i].first},
         {"description", draft.items[i].second}});
}

Response list_polls(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto status = request.query_param("status");
  if (status && *status != "draft" && *status != "active" && *status != "ended")
    throw Problem::invalid("status", "Choose draft, active or ended.");
  // The archive reads by when polls ended, the rest by when they were made.
  const std::string key = status == "ended" ? "ended_at" : "created_at";
  // key is one of two fixed column names, put into the text because a column cannot be a bound
  // value. "1 = 1" gives the cursor's clause a WHERE to extend when no status is asked for.
  std::string sql = "SELECT id, " + key + " AS sort_at FROM polls WHERE " + (status ? "status = :status" : "1 = 1");
  store::Params params;
  if (status) params.emplace_back("status", *status);
  sql += page.after_clause({key, "id"}, http::SortOrder::descending) + " ORDER BY " + key + " DESC, id DESC LIMIT :limit";
  json items = json::array();
  std::vector<std::string> sort_keys;
  // Each poll is loaded in full, at two queries apiece, so a page of 20 polls takes 41.
  for (const auto& row : scope.shared().query(sql, page.params(params))) {
    auto poll = load_poll(scope, row.text("id"));
    // There for the cursor alone: page.answer reads it, and the loop below takes it out again. It
    // holds ended_at or created_at, whichever the query sorted by, so the next page starts where
    // this one stops.
    poll["sortKey"] = row.text("sort_at");
    items.push_back(std::move(poll));
  }
  auto answer = page.answer(std::move(items), [](const json& poll) { return json::array({poll["sortKey"], poll["id"]}); });
  for (auto& poll : answer["items"]) poll.erase("sortKey");
  return Response::json(answer);
}

Response create_poll(Request& request, store::AccountScope& scope) {
  auto draft = read_poll(request);
  const auto id = store::new_uuid();
  const auto now = store::now_text();
  scope.shared().exec(
      "INSERT INTO polls (id, title, description, status, end_date, created_at, updated_at) "
      "VALUES (:id, :title, :description, 'draft', :end, :now, :now)",
      {{"id", id}, {"title", draft.title}, {"description", draft.description}, {"end", draft.end_date}, {"now", now}});
  write_items(scope, id, draft);
  return Response::json(load_poll(scope, id), 201);
}

Response get_poll(Request& request, store::AccountScope& scope) {
  return Response::json(load_poll(scope, request.path_param("pollId")));
}

Response update_poll(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  auto draft = read_poll(request);
  if (poll["status"] != "draft") throw Problem::conflict("Only a draft poll can be edited.");
  const auto id = poll["id"].get<std::string>();
  scope.shared().exec(
      "UPDATE polls SET title = :title, description = :description, end_date = :end, updated_at = :now "
      "WHERE id = :id",
      {{"id", id}, {"title", draft.title}, {"description", draft.description}, {"end", draft.end_date},
       {"now", store::now_text()}});
  write_items(scope, id, draft);
  return Response::json(load_poll(scope, id));
}

Response delete_poll(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  if (poll["status"] == "active") throw Problem::conflict("End the poll before deleting it.");
  // Its proposals, ballots and comments go with it (ON DELETE CASCADE).
  scope.shared().exec("DELETE FROM polls WHERE id = :id", {{"id", poll["id"].get<std::string>()}});
  return Response::no_content();
}

Response start_poll(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  if (poll["status"] != "draft") throw Problem::conflict("Only a draft poll can be started.");
  if (poll["items"].size() < 2) throw Problem::conflict("Add at least 2 proposals");
  // For a draft, closed can be true only through its end date: one set to close on Monday and
  // started on Tuesday is refused.
  if (poll["closed"] == true) throw Problem::conflict("Its closing time has passed. Edit the poll first.");
  // Gives the usual refusal. The catch below covers another poll being started between this check
  // and the UPDATE, which the store reports as a unique violation; other store errors are passed
  // on unchanged.
  if (active_poll(scope)) throw Problem::conflict("End the active poll first");
  try {
    // The status condition makes the UPDATE change nothing if the poll left the draft state after
    // it was loaded; the answer then shows the poll as it stands.
    scope.shared().exec("UPDATE polls SET status = 'active', started_at = :now, updated_at = :now "
               "WHERE id = :id AND status = 'draft'",
               {{"id", poll["id"].get<std::string>()}, {"now", store::now_text()}});
  } catch (const store::StoreError& error) {
    if (error.kind() == store::StoreError::Kind::unique_violation) throw Problem::conflict("End the active poll first");
    throw;
  }
  return Response::json(load_poll(scope, poll["id"].get<std::string>()));
}

// poll_closed changes no status, so a poll past its end date can still be 'active'. While it is,
// start_poll refuses to start another, and this call is what frees the place.
Response end_poll(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  if (poll["status"] != "active") throw Problem::conflict("Only the active poll can be ended.");
  scope.shared().exec("UPDATE polls SET status = 'ended', ended_at = :now, updated_at = :now WHERE id = :id",
             {{"id", poll["id"].get<std::string>()}, {"now", store::now_text()}});
  return Response::json(load_poll(scope, poll["id"].get<std::string>()));
}

// Works for a poll in any state. With no ballots the proposals come back rated 1500, in the poll's
// own order.
Response poll_results(Request& request, store::AccountScope& scope) {
  auto poll = load_poll(scope, request.path_param("pollId"));
  const auto id = poll["id"].get<std::string>();
  std::vector<std::string> proposals;
  std::map<std::string, std::string> titles;
  // The order built here counts, as rank_proposals breaks full ties by it.
  for (const auto& item : poll["items"]) {
    proposals.push_back(item["id"]);
    titles[item["id"]] = item["title"];
  }
  std::vector<RankedBallot> ballots;
  for (const auto& row : scope.shared().query(
           "SELECT yes, indifferent, no FROM poll_ballots WHERE poll_id = :id", {{"id", id}}))
    ballots.push_back({id_list(row.text("yes")), id_list(row.text("indifferent")), id_list(row.text("no"))});
  // Proposals without comments get no entry here; the lookup by result.id below then creates one
  // with 0.
  std::map<std::string, std::int64_t> comments;
  for (const auto& row : scope.shared().query(
           "SELECT poll_item_id, COUNT(*) AS n FROM feedback WHERE poll_id = :id AND poll_item_id IS NOT NULL "
           "GROUP BY poll_item_id",
           {{"id", id}}))
    comments[row.text("poll_item_id")] = row.integer("n");
  json items = json::array();
  // Ratings are rounded after ranking, so 1520.3 and 1519.8 both read 1520 and still hold
  // different ranks.
  for (const auto& result : rank_proposals(proposals, ballots))
    items.push_back({{"id", result.id},
                     {"title", titles[result.id]},
                     {"rank", result.rank},
                     {"elo", std::round(result.elo)},
                     {"winRate", result.win_rate},
                     {"netScore", result.net_score},
                     {"avgYesRank", result.avg_yes_rank ? json(*result.avg_yes_rank) : json()},
                     {"yes", result.yes},
                     {"indifferent", result.indifferent},
                     {"no", result.no},
                     {"feedbackCount", comments[result.id]}});
  return Response::json({{"poll", poll}, {"items", items}});
}

}  // namespace

// The administrators' handlers make no check of their own, so moving one to signed_in would open
// it to voters.
void add_poll_routes(app::AppContext& app) {
  app::AreaRoutes signed_in(app);
  signed_in.read("GET", "/api/polls/current", current_poll);
  signed_in.write("PUT", "/api/polls/{pollId}/ballot", save_ballot);

  app::AreaRoutes admin(app, http::Access::administrators);
  admin.read("GET", "/api/admin/polls", list_polls);
  admin.write("POST", "/api/admin/polls", create_poll);
  admin.read("GET", "/api/admin/polls/{pollId}", get_poll);
  admin.write("PUT", "/api/admin/polls/{pollId}", update_poll);
  admin.write("DELETE", "/api/admin/polls/{pollId}", delete_poll);
  admin.write("POST", "/api/admin/polls/{pollId}/start", start_poll);
  admin.write("POST", "/api/admin/polls/{pollId}/end", end_poll);
  admin.read("GET", "/api/admin/polls/{pollId}/results", poll_results);
}

}  // namespace morvantile::feedback
