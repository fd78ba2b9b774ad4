// Feedback threads: sending, the sender's list, a thread with its replies,
// replying (an administrator's reply is mailed to the sender with a link to
// the thread), seen and unseen, unread counts, and the administrators' inbox
// with its filters and statuses.
#include "app/administrators.hpp"
#include "app/area_routes.hpp"
#include "app/log.hpp"
#include "feedback/feedback_records.hpp"
#include "feedback/feedback_routes.hpp"
#include "http/paging.hpp"
#include "mail/mailer.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <memory>

namespace morvantile::feedback {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::size_t max_app_length = 40;

// Checks the form, not whether such an app exists: "notes-2" passes, while "Notes", "a/b" and
// empty text fail.
bool is_app_path(const std::string& app) {
  if (app.empty() || app.size() > max_app_length) return false;
  for (char c : app)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// The cursor is made of createdAt and id, so the queries in my_feedback and inbox have to sort by
// f.created_at and then f.id; another order would make the next page skip or repeat rows.
json page_of_feedback(const http::PageRequest& page, const store::Rows& rows, const std::string& viewer) {
  json items = json::array();
  for (const auto& row : rows) items.push_back(feedback_json(row, viewer));
  return page.answer(std::move(items), [](const json& item) { return json::array({item["createdAt"], item["id"]}); });
}

// The proposal of the open poll that a comment is about, with its poll.
std::optional<store::Row> open_proposal(store::AccountScope& scope, const std::string& item_id) {
  // A malformed id gives the same empty answer as an unknown one. The end date is handed back
  // unchecked, because send_feedback has a separate error for a poll that is still 'active' but
  // past its date.
  if (!store::is_uuid(item_id)) return std::nullopt;
  return scope.shared().query_one(
      "SELECT i.id, i.poll_id, p.end_date FROM poll_items i JOIN polls p ON p.id = i.poll_id "
      "WHERE i.id = :id AND p.status = 'active'",
      {{"id", item_id}});
}

Response send_feedback(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto category = body.string("category");
  auto app = body.string("app");
  auto item = body.string("pollItemId");
  auto message = read_message(body);
  std::optional<store::Row> proposal;
  if (item) {
    proposal = open_proposal(scope, text::lower_case(*item));
    if (!proposal) body.fail("pollItemId", "invalid", "This proposal is not in the open poll.");
    else if (auto end = proposal->optional_text("end_date"); end && *end <= store::now_text())
      body.fail("pollItemId", "closed", "This poll has closed and votes can no longer be changed.");
    // A proposal id decides the category: a request with category "bug" and a pollItemId is stored
    // as poll_item. Without a proposal, poll_item cannot be chosen, as the checks below accept
    // just the other three.
    category = "poll_item";
  } else if (!category) {
    body.fail("category", "required", "Choose what this is about.");
  } else if (*category != "bug" && *category != "feature_idea" && *category != "general") {
    body.fail("category", "invalid", "Choose a bug report, a feature idea or general.");
  }
  if (app && !is_app_path(*app)) body.fail("app", "invalid", "Choose one of the apps.");
  // Below this line message and category are dereferenced untested, which relies on finish() not
  // returning once a failure was recorded. New checks belong above it.
  body.finish();
  const auto id = store::new_uuid();
  // One instant fills created_at, last_sender_message_at and user_seen_at, so the sender starts
  // with nothing unread. admin_seen_at is not set here; while it is NULL, unread_count takes the
  // thread as new to administrators.
  const auto now = store::now_text();
  scope.exec(
      "INSERT INTO feedback (id, account_id, category, app, message, status, poll_id, poll_item_id, created_at, "
      "last_sender_message_at, user_seen_at) VALUES (:id, :account, :category, :app, :message, 'new', :poll, :item, "
      ":now, :now, :now)",
      {{"id", id},
       {"category", *category},
       {"app", app},
       {"message", *message},
       {"poll", proposal ? proposal->optional_text("poll_id") : std::nullopt},
       {"item", proposal ? proposal->optional_text("id") : std::nullopt},
       {"now", now}});
  return Response::json(feedback_json(load_feedback(scope, Viewer{}, id), scope.account_id()), 201);
}

Response my_feedback(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  // after_clause and ORDER BY must name the same columns in the same direction; the id separates
  // rows made at the same instant.
  auto rows = scope.query(std::string(feedback_select) + "WHERE f.account_id = :account" +
                              page.after_clause({"f.created_at", "f.id"}, http::SortOrder::descending) +
                              " ORDER BY f.created_at DESC, f.id DESC LIMIT :limit",
                          page.params());
  return Response::json(page_of_feedback(page, rows, scope.account_id()));
}

// Joins back to feedback so that viewer_condition guards the replies too, whatever the caller has
// checked. No replies, or a thread the viewer may not see, gives an empty array.
json replies_of(store::AccountScope& scope, const Viewer& viewer, const std::string& feedback_id) {
  auto params = viewer.params();
  params.emplace_back("id", feedback_id);
  json replies = json::array();
  for (const auto& row : scope.query(
           "SELECT r.id, r.from_admin, r.message, r.created_at FROM feedback_replies r JOIN feedback f ON f.id = "
           "r.feedback_id WHERE r.feedback_id = :id AND " + std::string(viewer_condition) +
               " ORDER BY r.created_at, r.id",
           params))
    replies.push_back({{"id", row.text("id")},
                       {"fromAdmin", row.boolean("from_admin")},
                       {"message", row.text("message")},
                       {"createdAt", row.text("created_at")}});
  return replies;
}

// What the handlers that need the configuration or the mailer share. app is a reference, so the
// AppContext must outlive the handlers that hold this object.
struct FeedbackRoutes {
  app::AppContext& app;
  std::shared_ptr<mail::Mailer> mailer;

  Viewer viewer(store::AccountScope& scope) const { return Viewer{app::administers(scope, app.config)}; }

  Response thread(Request& request, store::AccountScope& scope) const {
    const auto who = viewer(scope);
    // Throws the 404 for a thread that is missing or not the viewer's before its replies are read.
    // Opening a thread does not mark it seen; that takes a call of mark.
    auto row = load_feedback(scope, who, text::lower_case(request.path_param("feedbackId")));
    return Response::json(
        {{"feedback", feedback_json(row, scope.account_id())}, {"replies", replies_of(scope, who, row.text("id"))}});
  }

  // Marks the thread seen (or unseen) by the viewer's side.
  Response mark(Request& request, store::AccountScope& scope, bool seen) const {
    auto row = load_feedback(scope, viewer(scope), text::lower_case(request.path_param("feedbackId")));
    // An administrator marking feedback of their own counts as the sender, so the administrators'
    // column stays as it was.
    const bool own = row.text("account_id") == scope.account_id();
    const std::string column = own ? "user_seen_at" : "admin_seen_at";
    // Unseen stores NULL, which unread_count reads as not yet looked at. column is one of two
    // fixed names, never text from the request. On one's own thread administer is 0, so the
    // account itself has to match.
    scope.exec("UPDATE feedback SET " + column + " = :seen WHERE id = :id AND (account_id = :account OR :administer = 1)",
               {{"id", row.text("id")},
                {"seen", seen ? std::optional<std::string>(store::now_text()) : std::nullopt},
                {"administer", own ? 0 : 1}});
    return Response::no_content();
  }

  // What the transaction hands out, so that the mail can be written afterwards without the store.
  struct Reply {
    json answer;
    std::optional<std::string> mail_to;  // the sender, when an administrator replied
    std::string feedback_id;
  };

  // Opens its own transaction instead of being given a scope, because the mail has to wait until
  // the reply is stored: an exception inside leaves with no mail sent, and a slow mail server does
  // not hold the transaction open.
  Response reply(Request& request) const {
    auto written = app.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, request.account());
      auto row = load_feedback(scope, viewer(scope), text::lower_case(request.path_param("feedbackId")));
      http::JsonBody body(request);
      auto message = read_message(body);
      body.finish();
      // load_feedback lets through the sender and administrators, so an account other than the
      // sender's is an administrator's. An administrator answering their own feedback writes as
      // the sender, and no mail goes out.
      const bool from_admin = row.text("account_id") != scope.account_id();
      const auto id = store::new_uuid();
      // The same instant goes to the reply, the last-message column and the writer's seen column.
      // If an administrator replies at 10:05, both administrator columns read 10:05, and a sender
      // who last looked at 10:00 finds the thread unread, since 10:00 < 10:05.
      const auto now = store::now_text();
      scope.exec(
          "INSERT INTO feedback_replies (id, feedback_id, author_id, from_admin, message, created_at) "
          "VALUES (:id, :feedback, :account, :from_admin, :message, :now)",
          {{"id", id}, {"feedback", row.text("id")}, {"from_admin", from_admin ? 1 : 0}, {"message", *message},
           {"now", now}});
      // Writing is looking: the writer's side has seen the thread.
      scope.exec(from_admin ? "UPDATE feedback SET last_admin_reply_at = :now, admin_seen_at = :now "
                              "WHERE id = :id AND (account_id = :account OR :administer = 1)"
                            : "UPDATE feedback SET last_sender_message_at = :now, user_seen_at = :now "
                              "WHERE id = :id AND (account_id = :account OR :administer = 1)",
                 {{"id", row.text("id")}, {"now", now}, {"administer", from_admin ? 1 : 0}});
      return Reply{{{"id", id}, {"fromAdmin", from_admin}, {"message", *message}, {"createdAt", now}},
                   from_admin ? row.optional_text("email") : std::nullopt, row.text("id")};
    });
    if (written.mail_to) send_reply_mail(*written.mail_to, written.feedback_id, written.answer["message"].get<std::string>());
    return Response::json(written.answer, 201);
  }

  // The reply is kept whether or not the mail goes out; a failure is logged.
  void send_reply_mail(const std::string& to, const std::string& feedback_id, const std::string& message) const {
    // public_origin is joined as it stands, so it must not end in a slash, or the link would hold
    // two.
    const auto link = app.config.public_origin + "/feedback/" + feedback_id;
    try {
      mailer->send({.from = {},
                    .to = to,
                    .subject = "A reply to your feedback on Morvantile",
                    .text = "The Morvantile team replied to your feedback:\n\n" + message +
                            "\n\nRead the whole conversation and answer here:\n" + link + "\n"});
    } catch (const std::exception& error) {
      app::log_error(std::string("feedback reply mail not sent: ") + error.what());
    }
  }

  // A sender's thread is unread when an administrator has replied since the sender last looked;
  // the inbox compares the sender's last message with admin_seen_at. That column is one for the
  // whole team, so one administrator marking a thread seen clears it for the others.
  Response unread_count(Request&, store::AccountScope& scope) const {
    const auto mine = scope.query_one(
        "SELECT COUNT(*) AS n FROM feedback WHERE account_id = :account AND last_admin_reply_at IS NOT NULL "
        "AND (user_seen_at IS NULL OR user_seen_at < last_admin_reply_at)")->integer("n");
    std::int64_t inbox = 0;
    // Other accounts get 0 without the query. An administrator's own feedback is left out, since
    // mark sets user_seen_at for it and its owner could not clear it from the inbox count.
    if (app::administers(scope, app.config))
      inbox = scope.query_one(
          "SELECT COUNT(*) AS n FROM feedback f WHERE " + std::string(viewer_condition) +
              " AND f.poll_item_id IS NULL AND f.account_id <> :account "
              "AND (f.admin_seen_at IS NULL OR f.admin_seen_at < f.last_sender_message_at)",
          {{"administer", 1}})->integer("n");
    return Response::json({{"mine", mine}, {"inbox", inbox}});
  }
};

// Builds one SELECT piece by piece: a filter with a value adds its condition to where and the
// value to params under the same name, so the two must grow together. Errors are gathered and
// thrown before the query runs.
Response inbox(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  std::string where = std::string(feedback_select) + "WHERE " + viewer_condition;
  store::Params params{{"administer", 1}};
  std::vector<http::FieldError> errors;
  if (auto status = request.query_param("status"); status && *status != "all") {
    if (!is_feedback_status(*status)) errors.push_back({"status", "invalid", "Choose new, reviewed, archived or all."});
    where += " AND f.status = :status";
    params.emplace_back("status", *status);
  }
  if (auto category = request.query_param("category")) {
    if (!is_feedback_category(*category)) errors.push_back({"category", "invalid", "No such category."});
    where += " AND f.category = :category";
    params.emplace_back("category", *category);
  }
  // "true" keeps feedback sent on its own, "false" keeps comments on proposals, and leaving it out
  // lists both.
  if (auto standalone = request.query_param("standalone")) {
    if (*standalone != "true" && *standalone != "false")
      errors.push_back({"standalone", "invalid", "Give true or false."});
    where += *standalone == "false" ? " AND f.poll_item_id IS NOT NULL" : " AND f.poll_item_id IS NULL";
  }
  // name serves as query parameter, error field and SQL placeholder. These fixed pairs go into the
  // SQL text, while the ids from the request are bound.
  for (const auto& [name, column] : {std::pair{"pollId", "f.poll_id"}, std::pair{"pollItemId", "f.poll_item_id"}}) {
    if (auto value = request.query_param(name)) {
      if (!store::is_uuid(text::lower_case(*value))) errors.push_back({name, "invalid", "Give a poll or proposal id."});
      where += std::string(" AND ") + column + " = :" + name;
      params.emplace_back(name, text::lower_case(*value));
    }
  }
  if (!errors.empty()) throw Problem::invalid(errors);
  auto rows = scope.query(where + page.after_clause({"f.created_at", "f.id"}, http::SortOrder::descending) +
                              " ORDER BY f.created_at DESC, f.id DESC LIMIT :limit",
                          page.params(params));
  return Response::json(page_of_feedback(page, rows, scope.account_id()));
}

Response set_status(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto status = body.string("status", http::Presence::required);
  if (status && !is_feedback_status(*status)) body.fail("status", "invalid", "Choose new, reviewed or archived.");
  // The body is checked before the thread is looked for, so a bad status is reported even when the
  // thread does not exist.
  body.finish();
  // Full rights are taken for granted here and in inbox, without asking app::administers; both
  // handlers must stay installed under Access::administrators.
  const Viewer administrator{true};
  auto row = load_feedback(scope, administrator, text::lower_case(request.path_param("feedbackId")));
  scope.exec("UPDATE feedback SET status = :status WHERE id = :id AND (account_id = :account OR :administer = 1)",
             {{"id", row.text("id")}, {"status", *status}, {"administer", 1}});
  return Response::json(feedback_json(load_feedback(scope, administrator, row.text("id")), scope.account_id()));
}

}  // namespace

void add_feedback_routes(app::AppContext& app) {
  // The lambdas below each hold this shared_ptr, which keeps the mailer alive after this function
  // returns.
  auto routes = std::make_shared<FeedbackRoutes>(
      FeedbackRoutes{app, std::shared_ptr<mail::Mailer>(mail::make_mailer(app.config.mail, app.config.data_dir))});
  app::AreaRoutes signed_in(app);
  signed_in.write("POST", "/api/feedback", send_feedback);
  signed_in.read("GET", "/api/feedback/mine", my_feedback);
  signed_in.read("GET", "/api/feedback/unread-count",
                 [routes](Request& r, store::AccountScope& s) { return routes->unread_count(r, s); });
  signed_in.read("GET", "/api/feedback/{feedbackId}",
                 [routes](Request& r, store::AccountScope& s) { return routes->thread(r, s); });
  signed_in.write("POST", "/api/feedback/{feedbackId}/seen",
                  [routes](Request& r, store::AccountScope& s) { return routes->mark(r, s, true); });
  signed_in.write("POST", "/api/feedback/{feedbackId}/unseen",
                  [routes](Request& r, store::AccountScope& s) { return routes->mark(r, s, false); });
  // Added to the router directly, because handlers given to signed_in receive a ready scope and
  // reply has to open its transaction itself.
  app.router.add("POST", "/api/feedback/{feedbackId}/replies", http::Access::signed_in,
                 [routes](Request& r) { return routes->reply(r); });

  app::AreaRoutes admin(app, http::Access::administrators);
  admin.read("GET", "/api/admin/feedback", inbox);
  admin.write("PATCH", "/api/admin/feedback/{feedbackId}", set_status);
}

}  // namespace morvantile::feedback
