// The iam area: accounts, sign-in links, sessions, desktop codes and the
// rate-limit counters of sign-in. Ranked first: every other area's data
// belongs to an account.
#include "app/feature_registry.hpp"
#include "iam/iam_routes.hpp"
#include "iam/session_authenticator.hpp"

namespace morvantile::iam {

namespace {

std::vector<store::Migration> iam_migrations() {
  return {store::Migration::script("iam", 1, "accounts, sign-in links, sessions, desktop codes, rate limits", R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT,
  timezone TEXT,
  week_start_day BIGINT,
  settings TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE sign_in_links (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  browser_hash TEXT,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE INDEX sign_in_links_account ON sign_in_links (account_id);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  device_name TEXT,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL
);
CREATE INDEX sessions_account ON sessions (account_id);
CREATE TABLE desktop_codes (
  code_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  challenge TEXT NOT NULL,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE INDEX desktop_codes_account ON desktop_codes (account_id);
CREATE TABLE rate_limit_windows (
  bucket TEXT NOT NULL,
  window_start BIGINT NOT NULL,
  hits BIGINT NOT NULL,
  PRIMARY KEY (bucket, window_start)
);
CREATE INDEX rate_limit_windows_start ON rate_limit_windows (window_start);
)sql"),
          store::Migration::script("iam", 2, "indexes for removing expired credentials", R"sql(
CREATE INDEX sign_in_links_expiry ON sign_in_links (expires_at);
CREATE INDEX sessions_expiry ON sessions (expires_at);
CREATE INDEX desktop_codes_expiry ON desktop_codes (expires_at);
)sql"),
          store::Migration::script("iam", 3, "sign-in limits over a sliding window", R"sql(
DROP TABLE rate_limit_windows;
CREATE TABLE rate_limit_hits (
  id TEXT PRIMARY KEY,
  bucket TEXT NOT NULL,
  hit_at BIGINT NOT NULL
);
CREATE INDEX rate_limit_hits_bucket ON rate_limit_hits (bucket, hit_at);
CREATE INDEX rate_limit_hits_age ON rate_limit_hits (hit_at);
)sql"),
          store::Migration::script("iam", 4, "one row per rate-limit bucket, locked while its hits are counted", R"sql(
CREATE TABLE rate_limit_buckets (
  bucket TEXT PRIMARY KEY,
  touched_at BIGINT NOT NULL
);
CREATE INDEX rate_limit_buckets_age ON rate_limit_buckets (touched_at);
)sql")};
}

void install_iam(app::AppContext& app) {
  app.set_authenticator(std::make_shared<SessionAuthenticator>(app.store, app.config.public_origin));
  std::shared_ptr<mail::Mailer> mailer = mail::make_mailer(app.config.mail, app.config.data_dir);
  add_sign_in_routes(app, std::move(mailer));
  add_desktop_hand_off_routes(app);
}

}  // namespace

MORVANTILE_FEATURE(iam_feature, {.area = "iam", .rank = 10, .migrations = iam_migrations, .install = install_iam});

}  // namespace morvantile::iam
