#pragma once
// Cards as the API answers them, read from their rows, with their tags.
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace morvantile::flashcards {

// The card columns every full card read selects, from the table aliased `c`.
extern const char* const card_columns;

// Full cards of the rows, in the rows' order, each with its tags.
std::vector<nlohmann::json> cards_json(store::AccountScope& scope, const store::Rows& rows);
// One card of the account; throws Problem::not_found.
nlohmann::json load_card(store::AccountScope& scope, const std::string& id);
// The card id of a path, in lower case; throws Problem::not_found when it is no UUID.
std::string card_id_of(const std::string& path_value);
// Tags of the cards (id, name, color), by card id, in each card's tag order.
std::map<std::string, nlohmann::json> tags_of_cards(store::AccountScope& scope, const std::vector<std::string>& ids);

}  // namespace morvantile::flashcards
