/*
 * Maintains running totals beside the flashcard tables, so that readers need not count rows. The
 * writers take a signed change and add it to a stored number: 1 for a row gained, -1 for the same
 * row lost. Taking a card's reviews back goes through the same writer as adding them, so both
 * directions touch the same slots and totals. The link and tag functions keep the copies on
 * flashcard_tag_links and flashcard_tags in step with the card row.
 */
#include "flashcards/study_counts.hpp"


namespace morvantile::flashcards {

// Subtracts what is left over after whole quarters since the epoch: 09:52:30 is 7 min 30 s past a
// quarter, so it becomes 09:45:00.
std::string quarter_hour_of(store::Instant instant) {
  constexpr auto quarter = std::chrono::minutes(15);
  const auto since = instant.time_since_epoch();
  return store::format_instant(store::Instant(since - since % std::chrono::duration_cast<std::chrono::milliseconds>(quarter)));
}

// The archive state is part of the row's key, so moving a card between states takes two calls: -1
// under the old state and 1 under the new.
void count_card(store::AccountScope& scope, const std::string& type, bool archived, int change) {
  scope.exec(
      "INSERT INTO flashcard_card_counts (account_id, type, archived, cards) VALUES (:account, :type, :archived, :change) "
      "ON CONFLICT (account_id, type, archived) DO UPDATE SET cards = flashcard_card_counts.cards + :change",
      {{"type", type}, {"archived", archived}, {"change", change}});
}

// A reversal must pass the same time, mode and correctness as the original call, or it lowers
// another slot's row.
void count_review(store::AccountScope& scope, store::Instant at, const std::string& mode, bool correct, int change) {
  scope.exec(
      "INSERT INTO flashcard_review_counts (account_id, slot, mode, reviews, correct) "
      "VALUES (:account, :slot, :mode, :change, :correct) ON CONFLICT (account_id, slot, mode) DO UPDATE SET "
      "reviews = flashcard_review_counts.reviews + :change, correct = flashcard_review_counts.correct + :correct",
      {{"slot", quarter_hour_of(at)}, {"mode", mode}, {"change", change}, {"correct", correct ? change : 0}});
  scope.exec(
      "INSERT INTO flashcard_review_totals (account_id, reviews) VALUES (:account, :change) "
      "ON CONFLICT (account_id) DO UPDATE SET reviews = flashcard_review_totals.reviews + :change",
      {{"change", change}});
}

// Must run while the card's rows are still in flashcard_reviews, since they supply the slots to
// lower.
void uncount_reviews_of(store::AccountScope& scope, const std::string& card_id) {
  for (const auto& row : scope.query(
           "SELECT reviewed_at, mode, correct FROM flashcard_reviews WHERE account_id = :account AND card_id = :card",
           {{"card", card_id}}))
    if (auto at = store::parse_instant(row.text("reviewed_at")))
      count_review(scope, *at, row.text("mode"), row.boolean("correct"), -1);
}

void copy_card_state_to_links(store::AccountScope& scope, const std::string& card_id) {
  auto card = scope.query_one("SELECT archived_at, due_at FROM flashcards WHERE account_id = :account AND id = :id",
                              {{"id", card_id}});
  if (!card) return;
  scope.exec(
      "UPDATE flashcard_tag_links SET archived = :archived, due_at = :due WHERE card_id = :card AND tag_id IN "
      "(SELECT id FROM flashcard_tags WHERE account_id = :account)",
      {{"card", card_id}, {"archived", !card->is_null("archived_at")}, {"due", card->optional_text("due_at")}});
}

std::vector<std::string> tags_of_card(store::AccountScope& scope, const std::string& card_id) {
  std::vector<std::string> ids;
  for (const auto& row : scope.query(
           "SELECT l.tag_id FROM flashcard_tag_links l JOIN flashcard_tags t ON t.id = l.tag_id "
           "WHERE t.account_id = :account AND l.card_id = :card",
           {{"card", card_id}}))
    ids.push_back(row.text("tag_id"));
  return ids;
}

// The caller decides whether the card counts as active; an id listed twice is changed twice.
void count_tag_cards(store::AccountScope& scope, const std::vector<std::string>& tag_ids, int change) {
  for (const auto& id : tag_ids)
    scope.exec("UPDATE flashcard_tags SET active_cards = active_cards + :change WHERE account_id = :account AND id = :id",
               {{"id", id}, {"change", change}});
}

}  // namespace morvantile::flashcards
