// The onboarding area: whether the account has finished first-run setup.
#include "app/area_routes.hpp"
#include "app/feature_registry.hpp"
#include "store/account_scope.hpp"

namespace morvantile::onboarding {

namespace {

// Account_id is the primary key, so an account has at most one row, and deleting the account
// removes it through the cascade.
std::vector<store::Migration> onboarding_migrations() {
  return {store::Migration::script("onboarding", 1, "setup state per account", R"sql(
CREATE TABLE onboarding_states (
  account_id TEXT PRIMARY KEY REFERENCES accounts (id) ON DELETE CASCADE,
  completed_at TEXT NOT NULL
);
)sql")};
}

void install_onboarding(app::AppContext& app) {
  app::AreaRoutes(app).read("GET", "/api/onboarding", [](http::Request&, store::AccountScope& scope) {
    // The presence of the row is the whole answer: completed_at cannot be NULL and its value is
    // not looked at, so an account without a row gets completed = false instead of an error.
    const bool completed =
        scope.query_one("SELECT completed_at FROM onboarding_states WHERE account_id = :account").has_value();
    return http::Response::json({{"completed", completed}});
  });
}

}  // namespace

MORVANTILE_FEATURE(onboarding_feature, {.area = "onboarding",
                                        .rank = 30,
                                        .migrations = onboarding_migrations,
                                        .install = install_onboarding});

}  // namespace morvantile::onboarding
