#pragma once
// The counts the study statistics read, kept as cards and reviews change:
// cards by type and archive state, each tag's active cards, each link's copy
// of its card's state, and reviews by quarter hour. Every write of cards,
// tags or reviews calls these inside its own transaction.
#include "store/account_scope.hpp"
#include "store/timestamp.hpp"

#include <string>
#include <vector>

namespace morvantile::flashcards {

// The quarter hour an instant falls in, as stored text ("...T09:45:00.000Z").
std::string quarter_hour_of(store::Instant instant);

void count_card(store::AccountScope& scope, const std::string& type, bool archived, int change);
void count_review(store::AccountScope& scope, store::Instant at, const std::string& mode, bool correct, int change);
// Takes a card's reviews out of the counts, before the card is deleted.
void uncount_reviews_of(store::AccountScope& scope, const std::string& card_id);
// The card's links take its current archive state and due time.
void copy_card_state_to_links(store::AccountScope& scope, const std::string& card_id);
// The tag ids of a card's links.
std::vector<std::string> tags_of_card(store::AccountScope& scope, const std::string& card_id);
// Adds `change` to the active cards of each tag. Increments, not recounts:
// two writes at once on PostgreSQL each see only their own links, and the
// row lock of an increment puts one after the other.
void count_tag_cards(store::AccountScope& scope, const std::vector<std::string>& tag_ids, int change);

}  // namespace morvantile::flashcards
