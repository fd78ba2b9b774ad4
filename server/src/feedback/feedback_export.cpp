// Feedback in the account export: what the account sent, the replies in its
// threads, and its ballots with the poll they were cast in.
#include "exports/export_registry.hpp"

namespace morvantile::feedback {

MORVANTILE_EXPORT_WRITER(feedback_export, "feedback", [](exports::ExportContext& export_) {
  auto& scope = export_.scope;
  export_.archive.add_rows(
      "feedback/feedback.jsonl",
      scope.query("SELECT id, category, app, message, status, poll_id, poll_item_id, created_at FROM feedback "
                  "WHERE account_id = :account ORDER BY created_at, id"));
  export_.archive.add_rows(
      "feedback/replies.jsonl",
      scope.query("SELECT r.id, r.feedback_id, r.from_admin, r.message, r.created_at FROM feedback_replies r "
                  "JOIN feedback f ON f.id = r.feedback_id WHERE f.account_id = :account ORDER BY r.created_at, r.id"));
  export_.archive.add_rows(
      "feedback/ballots.jsonl",
      scope.query("SELECT b.poll_id, p.title AS poll_title, b.yes, b.indifferent, b.no, b.created_at, b.updated_at "
                  "FROM poll_ballots b JOIN polls p ON p.id = b.poll_id WHERE b.account_id = :account "
                  "ORDER BY b.created_at, b.poll_id"));
});

}  // namespace morvantile::feedback
