#pragma once
// Feedback as the API answers it, and the rules of what may be sent. A viewer
// is the sender, or an administrator, who sees everyone's feedback; the
// queries say so with `(f.account_id = :account OR :administer = 1)`.
#include "http/json_body.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace morvantile::feedback {

inline constexpr std::size_t max_message_length = 5000;

struct Viewer {
  bool administers = false;
  store::Params params() const { return {{"administer", administers ? 1 : 0}}; }
};

// "SELECT ... FROM feedback f JOIN accounts a ..." with the columns feedback_json reads.
extern const char* const feedback_select;
inline constexpr const char* viewer_condition = "(f.account_id = :account OR :administer = 1)";

// `unread` is the viewer's: the sender's for their own, else the administrators'.
nlohmann::json feedback_json(const store::Row& row, const std::string& viewer_account);

// The feedback the viewer may see, or 404 "This feedback no longer exists.".
store::Row load_feedback(store::AccountScope& scope, const Viewer& viewer, const std::string& id);
http::Problem feedback_not_found();

// A required message, trimmed: "Write a message", at most 5000 characters.
std::optional<std::string> read_message(http::JsonBody& body, const std::string& field = "message");

bool is_feedback_status(const std::string& status);
bool is_feedback_category(const std::string& category);  // any, poll_item included

}  // namespace morvantile::feedback
