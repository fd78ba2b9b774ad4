// Telemetry batches at POST /api/beacon: checked, kept with or without a
// session, in a table that never grows past its bound.
#include "beacon/telemetry_batch.hpp"
#include "browser_sign_in.hpp"
#include "store/store.hpp"
#include "store/uuid.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

json sound_batch() {
  return {
      {"version", "dev"},
      {"sentAt", "2026-12-18T09:43:11.123Z"},
      {"events",
       {{{"name", "page_viewed"},
         {"props", {{"referrerHost", nullptr}, {"utm", nullptr}}},
         {"occurredAt", "2026-12-18T09:43:10.000Z"},
         {"route", "/notes/:id"},
         {"traceId", "0af7651916cd43dd8448eb211c80319c"}}}},
      {"telemetry",
       {{{"kind", "error"},
         {"occurredAt", "2026-12-18T09:43:10.500Z"},
         {"message", "boom"},
         {"stack", nullptr},
         {"route", nullptr},
         {"traceId", nullptr},
         {"breadcrumbs", {{{"type", "click"}, {"at", "2026-12-18T09:43:09.000Z"}, {"role", "button"}, {"name", nullptr}}}}},
        {{"kind", "log"},
         {"occurredAt", "2026-12-18T09:43:10.600Z"},
         {"level", "warn"},
         {"message", "slow"},
         {"route", "/"},
         {"traceId", nullptr}}}},
  };
}

TEST(TelemetryBatch, NamesTheWrongField) {
  EXPECT_TRUE(beacon::batch_errors(sound_batch()).empty());
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"not an object", [](json& b) { b = json::array(); }, "body"},
      {"no version", [](json& b) { b.erase("version"); }, "version"},
      {"sentAt not an instant", [](json& b) { b["sentAt"] = "yesterday"; }, "sentAt"},
      {"events not a list", [](json& b) { b["events"] = json::object(); }, "events"},
      {"too many events", [](json& b) { b["events"] = json::array(); for (int i = 0; i < 21; ++i) b["events"].push_back(sound_batch()["events"][0]); }, "events"},
      {"event without a name", [](json& b) { b["events"][0].erase("name"); }, "events[0].name"},
      {"props not an object", [](json& b) { b["events"][0]["props"] = "x"; }, "events[0].props"},
      {"diagnostic of an unknown kind", [](json& b) { b["telemetry"][1]["kind"] = "trace"; }, "telemetry[1].kind"},
      {"log level unknown", [](json& b) { b["telemetry"][1]["level"] = "debug"; }, "telemetry[1].level"},
      {"error without message", [](json& b) { b["telemetry"][0].erase("message"); }, "telemetry[0].message"},
      {"route not text", [](json& b) { b["telemetry"][0]["route"] = 3; }, "telemetry[0].route"},
  };
  for (const auto& c : cases) {
    auto batch = sound_batch();
    c.spoil(batch);
    auto errors = beacon::batch_errors(batch);
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors[0].field, c.field) << c.what;
  }
}

long long batches_of(const TestServer& server, const char* condition) {
  auto store = store::Store::open(server.database_url(), 1);
  return store->read([&](store::Tx& tx) {
    return tx.query_one(std::string("SELECT COUNT(*) AS n FROM telemetry_batches WHERE ") + condition)->integer("n");
  });
}

TEST(Beacon, KeepsBatchesWithOrWithoutASession) {
  TestServer server;
  HttpClient anonymous(server.base_url());
  auto answer = anonymous.request("POST", "/api/beacon", sound_batch().dump(), "text/plain;charset=UTF-8");
  EXPECT_EQ(answer.status, 204) << answer.body;

  auto ann = signed_in_browser(server, "ann@example.com");
  EXPECT_EQ(ann->request("POST", "/api/beacon", sound_batch().dump(), "text/plain").status, 204);
  EXPECT_EQ(batches_of(server, "account_id IS NULL"), 1);
  EXPECT_EQ(batches_of(server, "account_id IS NOT NULL"), 1);
}

TEST(Beacon, MalformedOrOversizedBatchesGetAProblem) {
  TestServer server;
  HttpClient client(server.base_url());
  auto oversized = sound_batch();
  oversized["telemetry"][0]["stack"] = std::string(70000, 's');
  const std::vector<std::pair<std::string, long>> bodies = {
      {"", 400},
      {"{\"version\":", 400},
      {"null", 400},
      {"{\"version\":\"dev\",\"sentAt\":\"x\",\"events\":[1],\"telemetry\":[]}", 400},
      {oversized.dump(), 413},
  };
  for (const auto& [body, status] : bodies) {
    auto answer = client.request("POST", "/api/beacon", body, "text/plain");
    EXPECT_EQ(answer.status, status) << body.substr(0, 60);
    EXPECT_TRUE(answer.json().contains("code")) << answer.body.substr(0, 200);
  }
  EXPECT_EQ(batches_of(server, "1 = 1"), 0);
  EXPECT_EQ(client.request("POST", "/api/beacon", sound_batch().dump(), "text/plain").status, 204);
}

TEST(Beacon, DropsTheOldestBatchesPastTheBound) {
  TestServer server;
  {
    auto store = store::Store::open(server.database_url(), 1);
    store->transaction([&](store::Tx& tx) {
      for (int i = 0; i < 2005; ++i) {
        tx.exec("INSERT INTO telemetry_batches (id, received_at, version, batch) VALUES (:id, :at, 'old', '{}')",
                {{"id", store::new_uuid()}, {"at", "2026-01-01T00:00:00.000Z"}});
      }
    });
  }
  HttpClient client(server.base_url());
  ASSERT_EQ(client.request("POST", "/api/beacon", sound_batch().dump(), "text/plain").status, 204);
  EXPECT_EQ(batches_of(server, "version = 'dev'"), 1);
  EXPECT_LE(batches_of(server, "1 = 1"), 2000);
}

}  // namespace
}  // namespace morvantile::testing
