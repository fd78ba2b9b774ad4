/*
 * Replaces a card's tag links with a list of names and moves the tags' active card counts by the
 * difference. Each name is turned into a tag id first, making the tag if its lower-case key is
 * new. The old ids have to be read before the links are deleted, because the counts are settled at
 * the end from the old and new sets.
 */
#include "flashcards/tag_names.hpp"

#include "flashcards/study_counts.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <algorithm>
#include <iterator>
#include <set>

namespace morvantile::flashcards {

namespace {

std::string tag_id_for(store::AccountScope& scope, const std::string& name) {
  const auto key = text::lower_case(name);
  const auto now = store::now_text();
  // A tag made by a concurrent write in the meantime is found, not made twice.
  scope.exec(
      "INSERT INTO flashcard_tags (id, account_id, name, name_key, color, created_at, updated_at) "
      "VALUES (:id, :account, :name, :key, NULL, :now, :now) ON CONFLICT (account_id, name_key) DO NOTHING",
      {{"id", store::new_uuid()}, {"name", name}, {"key", key}, {"now", now}});
  // Reads the id back by key, because on a conflict the fresh uuid was never stored. After the
  // insert a row with this key exists either way, which is why the result is used without a check.
  return scope.query_one("SELECT id FROM flashcard_tags WHERE account_id = :account AND name_key = :key", {{"key", key}})
      ->text("id");
}

}  // namespace

void set_card_tags(store::AccountScope& scope, const std::string& card_id, const std::vector<std::string>& names) {
  const auto before = tags_of_card(scope, card_id);
  auto card = scope.query_one("SELECT archived_at FROM flashcards WHERE account_id = :account AND id = :id", {{"id", card_id}});
  if (!card) return;
  const bool active = card->is_null("archived_at");
  std::vector<std::string> after;
  scope.exec(
      "DELETE FROM flashcard_tag_links WHERE card_id = :card AND card_id IN "
      "(SELECT id FROM flashcards WHERE account_id = :account)",
      {{"card", card_id}});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto tag = tag_id_for(scope, names[i]);
    // Selecting from flashcards gives the new link its copy of the card's archive state and due
    // time in the same statement.
    scope.exec(
        "INSERT INTO flashcard_tag_links (card_id, tag_id, position, archived, due_at) "
        "SELECT c.id, :tag, :position, CASE WHEN c.archived_at IS NULL THEN FALSE ELSE TRUE END, c.due_at "
        "FROM flashcards c WHERE c.account_id = :account AND c.id = :card",
        {{"card", card_id}, {"tag", tag}, {"position", static_cast<long long>(i)}});
    after.push_back(tag);
  }
  // An archived card is in no tag's active count, so its links change but the counts stay.
  if (!active) return;
  // set_difference needs sorted input, which the sets give. Going from {a, b} to {b, c} lowers a,
  // raises c and leaves b alone.
  const std::set<std::string> old_tags(before.begin(), before.end()), new_tags(after.begin(), after.end());
  std::vector<std::string> removed, added;
  std::set_difference(old_tags.begin(), old_tags.end(), new_tags.begin(), new_tags.end(), std::back_inserter(removed));
  std::set_difference(new_tags.begin(), new_tags.end(), old_tags.begin(), old_tags.end(), std::back_inserter(added));
  count_tag_cards(scope, removed, -1);
  count_tag_cards(scope, added, 1);
}

}  // namespace morvantile::flashcards
