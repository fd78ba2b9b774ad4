#pragma once
// Administrators are the accounts whose e-mail is named by `--admin-email`;
// their permissions include `administer`.
#include "config/config.hpp"
#include "store/account_scope.hpp"

namespace morvantile::app {

bool administers(store::AccountScope& scope, const config::Config& config);

}  // namespace morvantile::app
