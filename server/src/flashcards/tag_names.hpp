#pragma once
// Cards name their tags on writes; names compare ignoring case, and a name
// no tag has yet makes a new tag.
#include "store/account_scope.hpp"

#include <string>
#include <vector>

namespace morvantile::flashcards {

// Gives the card exactly these tags, in this order.
void set_card_tags(store::AccountScope& scope, const std::string& card_id, const std::vector<std::string>& names);

}  // namespace morvantile::flashcards
