#include "feedback/feedback_records.hpp"

#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <set>

namespace morvantile::feedback {

namespace {

nlohmann::json or_null(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nlohmann::json(); }

}  // namespace

const char* const feedback_select =
    "SELECT f.id, f.account_id, f.category, f.app, f.message, f.status, f.poll_id, f.poll_item_id, f.created_at, "
    "f.last_sender_message_at, f.last_admin_reply_at, f.user_seen_at, f.admin_seen_at, a.email "
    "FROM feedback f LEFT JOIN accounts a ON a.id = f.account_id ";

nlohmann::json feedback_json(const store::Row& row, const std::string& viewer_account) {
  const auto user_seen = row.optional_text("user_seen_at");
  bool unread;
  if (row.text("account_id") == viewer_account) {
    const auto reply = row.optional_text("last_admin_reply_at");
    unread = reply && (!user_seen || *user_seen < *reply);
  } else {
    const auto seen = row.optional_text("admin_seen_at");
    unread = !seen || *seen < row.text("last_sender_message_at");
  }
  return {{"id", row.text("id")},
          {"category", row.text("category")},
          {"app", or_null(row.optional_text("app"))},
          {"message", row.text("message")},
          {"status", row.text("status")},
          {"email", or_null(row.optional_text("email"))},
          {"pollId", or_null(row.optional_text("poll_id"))},
          {"pollItemId", or_null(row.optional_text("poll_item_id"))},
          {"createdAt", row.text("created_at")},
          {"unread", unread},
          {"userSeenAt", or_null(user_seen)}};
}

http::Problem feedback_not_found() { return http::Problem::not_found("This feedback no longer exists."); }

store::Row load_feedback(store::AccountScope& scope, const Viewer& viewer, const std::string& id) {
  if (!store::is_uuid(id)) throw feedback_not_found();
  auto params = viewer.params();
  params.emplace_back("id", id);
  auto row = scope.query_one(std::string(feedback_select) + "WHERE f.id = :id AND " + viewer_condition, params);
  if (!row) throw feedback_not_found();
  return *row;
}

std::optional<std::string> read_message(http::JsonBody& body, const std::string& field) {
  auto typed = body.string(field, http::Presence::required);
  if (!typed) return std::nullopt;
  auto message = text::trim_white_space(*typed);
  if (message.empty()) {
    body.fail(field, "required", "Write a message");
    return std::nullopt;
  }
  if (text::code_points(message) > max_message_length) {
    body.fail(field, "too_long", "Keep it under " + std::to_string(max_message_length) + " characters");
    return std::nullopt;
  }
  return message;
}

bool is_feedback_status(const std::string& status) {
  return status == "new" || status == "reviewed" || status == "archived";
}

bool is_feedback_category(const std::string& category) {
  static const std::set<std::string> categories = {"bug", "feature_idea", "general", "poll_item"};
  return categories.count(category) > 0;
}

}  // namespace morvantile::feedback
