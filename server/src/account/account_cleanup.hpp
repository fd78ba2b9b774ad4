#pragma once
// What an account keeps outside the store (export files, later file bytes)
// is removed by cleanups that areas register here; they run after the
// account's rows are deleted. Rows go with the account itself: every table
// refers to `accounts (id)` with ON DELETE CASCADE.
#include <functional>
#include <string>

namespace morvantile::account {

using AccountCleanup = std::function<void(const std::string& account_id)>;

void add_account_cleanup(AccountCleanup cleanup);
// Runs every cleanup; a failing one is logged and the others still run.
void run_account_cleanups(const std::string& account_id);

}  // namespace morvantile::account
