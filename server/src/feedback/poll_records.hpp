#pragma once
// Polls as the API answers them. Polls belong to no account: queries name
// `:account` only beside the poll's own conditions, as the scope asks.
#include "http/problem.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace morvantile::feedback {

// The poll with its proposals in the poll's order and its ballot count; 404 when missing.
nlohmann::json load_poll(store::AccountScope& scope, const std::string& id);
http::Problem poll_not_found();

// Closed: past its end date (an ended poll is closed too).
bool poll_closed(const nlohmann::json& poll);

}  // namespace morvantile::feedback
