#include "app/administrators.hpp"

namespace morvantile::app {

bool administers(store::AccountScope& scope, const config::Config& config) {
  if (config.admin_emails.empty()) return false;
  auto row = scope.query_one("SELECT email FROM accounts WHERE id = :account");
  return row && config.is_admin_email(row->text("email"));
}

}  // namespace morvantile::app
