#pragma once
// Administrators are the accounts whose e-mail is named by `--admin-email`;
// their permissions include `administer`.
#include "config/config.hpp"
#include "http/problem.hpp"
#include "store/account_scope.hpp"

namespace morvantile::app {

bool administers(store::AccountScope& scope, const config::Config& config);

// 403 `forbidden` for anyone else on an administrators' operation.
http::Problem administrators_only();

}  // namespace morvantile::app
