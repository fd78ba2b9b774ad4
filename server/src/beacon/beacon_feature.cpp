// The beacon: telemetry batches from the web application, kept in a bounded
// table (the oldest batches are dropped) with the sender's account when the
// request carries a session.
#include "app/feature_registry.hpp"
#include "beacon/telemetry_batch.hpp"
#include "http/request_json.hpp"
#include "iam/sessions.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::beacon {

namespace {

constexpr int kept_batches = 2000;

std::vector<store::Migration> beacon_migrations() {
  return {store::Migration::script("beacon", 1, "telemetry batches", R"sql(
CREATE TABLE telemetry_batches (
  id TEXT PRIMARY KEY,
  received_at TEXT NOT NULL,
  account_id TEXT REFERENCES accounts (id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  batch TEXT NOT NULL
);
CREATE INDEX telemetry_batches_received ON telemetry_batches (received_at);
CREATE INDEX telemetry_batches_account ON telemetry_batches (account_id);
)sql")};
}

http::Response take_batch(store::Store& store, http::Request& request) {
  // sendBeacon posts text/plain; the text is the batch's JSON either way.
  nlohmann::json batch;
  try {
    batch = http::parse_request_json(request.body, http::JsonCharacters::any);
  } catch (const http::Problem&) {
    throw http::Problem::invalid("body", "This is not a JSON telemetry batch.");
  }
  if (auto errors = batch_errors(batch); !errors.empty()) throw http::Problem::invalid(std::move(errors));

  store.transaction([&](store::Tx& tx) {
    std::optional<std::string> account;
    if (auto carried = iam::carried_token(request)) {
      if (auto session = iam::find_session(tx, carried->token)) account = session->account_id;
    }
    const auto now = store::now_text();
    tx.exec(
        "INSERT INTO telemetry_batches (id, received_at, account_id, version, batch) "
        "VALUES (:id, :now, :account_id, :version, :batch)",
        {{"id", store::new_uuid()},
         {"now", now},
         {"account_id", account},
         {"version", batch["version"].get<std::string>()},
         {"batch", batch.dump()}});
    tx.exec(
        "DELETE FROM telemetry_batches WHERE id NOT IN (SELECT id FROM telemetry_batches "
        "ORDER BY received_at DESC, id DESC LIMIT :kept)",
        {{"kept", kept_batches}});
  });
  return http::Response::no_content();
}

void install_beacon(app::AppContext& app) {
  auto& store = app.store;
  app.router.add("POST", "/api/beacon", http::Access::public_route,
                 [&store](http::Request& request) { return take_batch(store, request); },
                 {.body_limit = max_batch_bytes});
}

}  // namespace

MORVANTILE_FEATURE(beacon_feature,
                   {.area = "beacon", .rank = 40, .migrations = beacon_migrations, .install = install_beacon});

}  // namespace morvantile::beacon
