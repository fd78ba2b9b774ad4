// The account: reading, changing and deleting it, and the setup state.
#include "browser_sign_in.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

TEST(Account, AnswersTheAccountWithItsPermissions) {
  TestServer server({.args = {"--admin-email", "Boss@Example.com"}});
  auto boss = signed_in_browser(server, "boss@example.com");
  auto ann = signed_in_browser(server, "ann@example.com");

  auto overview = boss->get("/api/account");
  ASSERT_EQ(overview.status, 200);
  auto account = overview.json()["account"];
  EXPECT_EQ(account["email"], "boss@example.com");
  EXPECT_EQ(account["permissions"], json::array({"administer"}));
  for (const char* member : {"id", "name", "timezone", "weekStartDay", "settings", "createdAt"}) {
    EXPECT_TRUE(account.contains(member)) << member;
  }
  EXPECT_EQ(ann->get("/api/account").json()["account"]["permissions"], json::array());
  EXPECT_EQ(ann->get("/api/onboarding").json(), json({{"completed", false}}));
}

TEST(Account, ChangesAreCheckedAndStored) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string eighty_accented = [] {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "é";
    return text;
  }();
  struct Case {
    json change;
    std::string member;
    json stored;
  };
  const std::vector<Case> accepted = {
      {{{"name", "  Ann Lee  "}}, "name", "Ann Lee"},
      {{{"name", eighty_accented}}, "name", eighty_accented},
      {{{"name", "   "}}, "name", nullptr},
      {{{"timezone", "America/Argentina/Buenos_Aires"}}, "timezone", "America/Argentina/Buenos_Aires"},
      {{{"timezone", "UTC"}}, "timezone", "UTC"},
      {{{"timezone", nullptr}}, "timezone", nullptr},
      {{{"weekStartDay", 7}}, "weekStartDay", 7},
      {{{"weekStartDay", nullptr}}, "weekStartDay", nullptr},
      {{{"settings", {{"notes", {{"wrap", true}}}, {"hiddenApps", {"timers"}}}}},
       "settings",
       {{"notes", {{"wrap", true}}}, {"hiddenApps", {"timers"}}}},
  };
  for (const auto& c : accepted) {
    auto answer = ann->patch("/api/account", c.change);
    ASSERT_EQ(answer.status, 200) << c.change.dump() << " " << answer.body;
    EXPECT_EQ(answer.json()[c.member], c.stored) << c.change.dump();
    EXPECT_EQ(ann->get("/api/account").json()["account"][c.member], c.stored) << c.change.dump();
  }

  const std::vector<std::pair<json, std::string>> refused = {
      {{{"name", std::string(81, 'a')}}, "name"},
      {{{"name", 5}}, "name"},
      {{{"timezone", "Mars/Olympus_Mons"}}, "timezone"},
      {{{"timezone", "europe/paris"}}, "timezone"},
      {{{"timezone", "../../etc/passwd"}}, "timezone"},
      {{{"weekStartDay", 0}}, "weekStartDay"},
      {{{"weekStartDay", 8}}, "weekStartDay"},
      {{{"weekStartDay", "1"}}, "weekStartDay"},
      {{{"settings", json::array()}}, "settings"},
      {{{"settings", nullptr}}, "settings"},
  };
  const auto before = ann->get("/api/account").json()["account"];
  for (const auto& [change, field] : refused) {
    auto answer = ann->patch("/api/account", change);
    ASSERT_EQ(answer.status, 400) << change.dump();
    EXPECT_EQ(answer.json()["errors"][0]["field"], field) << change.dump() << " " << answer.body;
  }
  // A refused change changes nothing, not even its valid members.
  EXPECT_EQ(ann->patch("/api/account", {{"name", "Kept?"}, {"weekStartDay", 9}}).status, 400);
  EXPECT_EQ(ann->get("/api/account").json()["account"], before);
}

TEST(Account, SettingsAreReplacedWhole) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  ASSERT_EQ(ann->patch("/api/account", {{"settings", {{"a", 1}, {"b", {{"c", 2}}}}}}).status, 200);
  ASSERT_EQ(ann->patch("/api/account", {{"settings", {{"d", 3}}}}).status, 200);
  EXPECT_EQ(ann->get("/api/account").json()["account"]["settings"], json({{"d", 3}}));
  ASSERT_EQ(ann->patch("/api/account", {{"name", "Ann"}}).status, 200);
  EXPECT_EQ(ann->get("/api/account").json()["account"]["settings"], json({{"d", 3}})) << "other changes keep them";
}

TEST(Account, OneAccountNeverChangesAnother) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  ASSERT_EQ(ann->patch("/api/account", {{"name", "Ann"}, {"settings", {{"x", 1}}}}).status, 200);
  auto bobs = bob->get("/api/account").json()["account"];
  EXPECT_EQ(bobs["email"], "bob@example.com");
  EXPECT_EQ(bobs["name"], nullptr);
  EXPECT_EQ(bobs["settings"], json::object());

  ASSERT_EQ(bob->request("DELETE", "/api/account", json({{"confirmEmail", "bob@example.com"}}).dump(),
                         "application/json").status,
            204);
  EXPECT_EQ(ann->get("/api/account").json()["account"]["name"], "Ann");
}

TEST(Account, DeletingNeedsTheAccountEmailAndRemovesEverything) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto first_id = ann->get("/api/iam/me").json()["id"];
  ASSERT_EQ(ann->patch("/api/account", {{"settings", {{"x", 1}}}}).status, 200);

  for (const json& body : {json::object(), json({{"confirmEmail", "bob@example.com"}}),
                           json({{"confirmEmail", "ann@example.co"}})}) {
    auto answer = ann->request("DELETE", "/api/account", body.dump(), "application/json");
    ASSERT_EQ(answer.status, 400) << body.dump();
    EXPECT_EQ(answer.json()["errors"][0]["field"], "email") << answer.body;
  }
  EXPECT_EQ(ann->get("/api/iam/me").json()["id"], first_id);

  auto deleted = ann->request("DELETE", "/api/account", json({{"confirmEmail", "  ANN@example.com "}}).dump(),
                              "application/json");
  ASSERT_EQ(deleted.status, 204) << deleted.body;
  EXPECT_EQ(ann->get("/api/iam/me").json(), json());

  // Signing in again starts a new, empty account.
  auto again = signed_in_browser(server, "ann@example.com");
  auto account = again->get("/api/account").json()["account"];
  EXPECT_NE(account["id"], first_id);
  EXPECT_EQ(account["settings"], json::object());
}

TEST(Account, EveryAcknowledgedChangeSurvivesAKill) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto token = session_token_of(*ann);

  std::atomic<int> acknowledged{0};
  std::atomic<bool> finished{false};
  std::thread writer([&] {
    HttpClient client(server.base_url());
    client.set_header("Authorization", "Bearer " + token);
    client.set_timeout(std::chrono::seconds(5));
    for (int i = 1;; ++i) {
      try {
        if (client.patch("/api/account", {{"settings", {{"counter", i}}}}).status != 200) break;
        acknowledged = i;
      } catch (const std::exception&) {
        break;  // the server is gone
      }
    }
    finished = true;
  });
  while (acknowledged < 50 && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server.signal(SIGKILL);
  writer.join();
  ASSERT_GE(acknowledged.load(), 50) << "the writes failed before the kill";
  server.stop();
  server.start();

  HttpClient client(server.base_url());
  client.set_header("Authorization", "Bearer " + token);
  auto answer = client.get("/api/account");
  ASSERT_EQ(answer.status, 200) << answer.body;
  const int stored = answer.json()["account"]["settings"]["counter"];
  EXPECT_GE(stored, acknowledged.load());
  EXPECT_LE(stored, acknowledged.load() + 1) << "at most the write in flight";
}

}  // namespace
}  // namespace morvantile::testing
