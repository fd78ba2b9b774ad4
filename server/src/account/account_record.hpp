#pragma once
// The account as the API answers it (`GET /api/iam/me`, `GET /api/account`).
#include "config/config.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace morvantile::account {

// The signed-in account of the scope, or nothing when it no longer exists.
std::optional<nlohmann::json> load_account(store::AccountScope& scope, const config::Config& config);

}  // namespace morvantile::account
