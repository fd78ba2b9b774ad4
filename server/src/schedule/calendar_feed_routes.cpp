// The secret address of the account's calendar feed: made (a new one
// replaces the old), asked about and revoked by the signed-in account, and
// read by desktop calendars without a session. The store keeps only a hash of
// the address's token, so the address is shown once, when it is made.
#include "app/area_routes.hpp"
#include "iam/secret_token.hpp"
#include "schedule/calendar_feed.hpp"
#include "schedule/schedule_routes.hpp"
#include "store/timestamp.hpp"

namespace morvantile::schedule {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

// 32 bytes are 256 bits, which take 43 characters at 6 bits each. The length check in
// feed_calendar has to change along with this.
constexpr std::size_t feed_token_bytes = 32;

// Without a feed row the answer is active false and createdAt null.
Response feed_state(Request&, store::AccountScope& scope) {
  auto row = scope.query_one("SELECT created_at FROM schedule_feeds WHERE account_id = :account");
  return Response::json({{"active", row.has_value()}, {"createdAt", row ? json(row->text("created_at")) : json()}});
}

// Deleting nothing also answers with no content, so a repeated call is harmless.
Response revoke_feed(Request&, store::AccountScope& scope) {
  scope.exec("DELETE FROM schedule_feeds WHERE account_id = :account");
  return Response::no_content();
}

// Runs without a session: the account comes only from the row that matches the token's hash. The
// reads share one store.read transaction.
Response feed_calendar(store::Store& store, const std::string& token) {
  // A malformed token is turned away before the store is asked, with the same message as an
  // unknown one.
  if (!iam::is_token_text(token, 43, 43)) throw Problem::not_found("This calendar address is not known.");
  return store.read([&](store::Tx& tx) {
    auto owner = tx.query_one("SELECT account_id FROM schedule_feeds WHERE token_hash = :hash",
                              {{"hash", iam::token_hash(token)}});
    if (!owner) throw Problem::not_found("This calendar address is not known.");
    // From here on the queries are bound to the feed owner's account.
    store::AccountScope scope(tx, owner->text("account_id"));
    const auto time = time::AccountCalendar::of_account(scope);
    std::vector<ScheduleRecord> schedules;
    for (const auto& row :
         scope.query(std::string(schedule_columns) + "WHERE s.account_id = :account AND s.archived_at IS NULL ORDER BY s.id"))
      schedules.push_back(schedule_from_row(row));
    OccurrenceStates states;
    // Merging loses nothing, because the keys begin with the schedule id and so cannot collide
    // between schedules.
    for (const auto& s : schedules) states.merge(load_states(scope, s.id));
    // A client may reuse its copy for 300 seconds, so a change or a revocation can take five
    // minutes to show there.
    return Response::bytes("text/calendar; charset=utf-8", calendar_feed_text(schedules, states, time))
        .header("Cache-Control", "private, max-age=300")
        .header("Content-Disposition", "inline; filename=\"morvantile.ics\"");
  });
}

}  // namespace

// The three account routes go through AreaRoutes. The feed itself goes straight to the router as a
// public route, because calendar programs have no session.
void add_calendar_feed_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  // Copied, and captured by value below, because the handler runs long after this function
  // returns.
  const std::string origin = app.config.public_origin;
  routes.read("GET", "/api/schedules/feed", feed_state);
  routes.write("POST", "/api/schedules/feed", [origin](Request&, store::AccountScope& scope) {
    const auto token = iam::random_token(feed_token_bytes);
    // One timestamp serves both the row and the reply, so feed_state later reports the same
    // createdAt.
    const auto now = store::now_text();
    // Removing the old row first leaves one feed per account and ends the previous address.
    scope.exec("DELETE FROM schedule_feeds WHERE account_id = :account");
    scope.exec("INSERT INTO schedule_feeds (account_id, token_hash, created_at) VALUES (:account, :hash, :now)",
               {{"hash", iam::token_hash(token)}, {"now", now}});
    return Response::json({{"url", origin + "/api/calendar-feeds/" + token + ".ics"}, {"createdAt", now}}, 201);
  });
  routes.write("DELETE", "/api/schedules/feed", revoke_feed);
  // Captured by reference, so the app context must outlive the router's handlers.
  auto& store = app.store;
  app.router.add("GET", "/api/calendar-feeds/{token}", http::Access::public_route, [&store](Request& request) {
    auto token = request.path_param("token");
    // The suffix is optional: "abc.ics" and "abc" both look up "abc". A bare ".ics" is left as it
    // is and fails the token check.
    if (token.size() > 4 && token.compare(token.size() - 4, 4, ".ics") == 0) token.resize(token.size() - 4);
    return feed_calendar(store, token);
  });
}

}  // namespace morvantile::schedule
