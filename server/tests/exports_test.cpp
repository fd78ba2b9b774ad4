// Account exports: prepared in the background, downloaded through a signed,
// expiring address, visible only to their account.
#include "browser_sign_in.hpp"
#include "config/secrets.hpp"
#include "store/store.hpp"
#include "store/timestamp.hpp"
#include "support/zip_entries.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

json wait_until_ready(HttpClient& client) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    auto newest = client.get("/api/account/exports").json()["items"][0];
    if (newest["status"] != "pending") return newest;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("the export stayed pending");
}

std::string path_of(const std::string& url, const std::string& base) {
  return url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
}

TEST(Exports, PreparesADownloadableZipOfTheAccount) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  ASSERT_EQ(ann->patch("/api/account", {{"name", "Ann"}, {"settings", {{"theme", "dark"}}}}).status, 200);
  EXPECT_EQ(ann->get("/api/account/exports").json(), json({{"items", json::array()}, {"nextCursor", nullptr}}));

  auto requested = ann->post("/api/account/exports", json::object());
  ASSERT_EQ(requested.status, 202) << requested.body;
  EXPECT_EQ(requested.json()["status"], "pending");
  auto ready = wait_until_ready(*ann);
  ASSERT_EQ(ready["status"], "ready") << ready.dump();
  EXPECT_EQ(ready["id"], requested.json()["id"]);
  EXPECT_GT(ready["size"].get<int>(), 0);
  EXPECT_GE(ready["fileCount"].get<int>(), 1);
  const auto expires = store::parse_instant(ready["expiresAt"].get<std::string>());
  ASSERT_TRUE(expires);
  const double days = std::chrono::duration<double>(*expires - store::now()).count() / 86400;
  EXPECT_NEAR(days, 7.0, 0.01);

  auto download = ann->get("/api/account/exports/" + ready["id"].get<std::string>() + "/download").json();
  const std::string url = download["url"];
  ASSERT_EQ(url.rfind(server.base_url() + "/api/", 0), 0u) << url;

  // The address works without any session, as the desktop window opens it.
  HttpClient anyone(server.base_url());
  auto zip = anyone.get(path_of(url, server.base_url()));
  ASSERT_EQ(zip.status, 200) << zip.body;
  EXPECT_EQ(zip.header("content-type"), "application/zip");
  EXPECT_EQ(static_cast<long>(zip.body.size()), ready["size"].get<long>());
  const auto entries = zip_entries(zip.body);
  const auto profile = entries.find("account/account.jsonl");
  ASSERT_NE(profile, entries.end());
  auto line = json::parse(profile->second.substr(0, profile->second.find('\n')));
  EXPECT_EQ(line["email"], "ann@example.com");
  EXPECT_EQ(line["name"], "Ann");
  EXPECT_EQ(line["settings"], json({{"theme", "dark"}}));
  // Nothing half-written is left beside the archive.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(server.data_dir() / "exports")) {
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
  }
}

TEST(Exports, DownloadAddressesAreSignedAndExpire) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string id = ann->post("/api/account/exports", json::object()).json()["id"];
  ASSERT_EQ(wait_until_ready(*ann)["status"], "ready");
  const std::string url = ann->get("/api/account/exports/" + id + "/download").json()["url"];
  const auto path = path_of(url, server.base_url());
  const auto query = path.find("?expires=");
  const auto expires = std::stoll(path.substr(query + 9, path.find('&') - query - 9));
  const auto signature = path.substr(path.find("signature=") + 10);
  // Another first character: replacing it with a fixed one kept one signature in 64 unchanged.
  const auto changed = (signature.front() == 'A' ? "B" : "A") + signature.substr(1);

  auto secrets = config::Secrets::load_or_create(server.data_dir());
  const auto past = std::chrono::duration_cast<std::chrono::seconds>(store::now().time_since_epoch()).count() - 1;
  const auto file = "/api/account/exports/" + id + "/file";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"later expiry", file + "?expires=" + std::to_string(expires + 3600) + "&signature=" + signature},
      {"changed signature", file + "?expires=" + std::to_string(expires) + "&signature=" + changed},
      {"no signature", file + "?expires=" + std::to_string(expires)},
      {"expired", file + "?expires=" + std::to_string(past) + "&signature=" +
                      secrets.sign("export-download\n" + id + "\n" + std::to_string(past))},
  };
  HttpClient anyone(server.base_url());
  for (const auto& [what, address] : refused) {
    auto answer = anyone.get(address);
    EXPECT_EQ(answer.status, 403) << what;
    EXPECT_EQ(answer.json()["code"], "invalid_signature") << what;
  }
  EXPECT_EQ(anyone.get(path).status, 200);
  // The same signature names no other export.
  const auto other = "/api/account/exports/8f0e2a8e-2a64-4b8e-9d2e-3f1c2b7f6a10/file" + path.substr(query);
  EXPECT_EQ(anyone.get(other).status, 403);
}

TEST(Exports, BelongToTheirAccountAndGoWithIt) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  const std::string id = ann->post("/api/account/exports", json::object()).json()["id"];
  ASSERT_EQ(wait_until_ready(*ann)["status"], "ready");

  EXPECT_EQ(bob->get("/api/account/exports").json()["items"], json::array());
  auto stolen = bob->get("/api/account/exports/" + id + "/download");
  EXPECT_EQ(stolen.status, 404);
  EXPECT_EQ(stolen.json()["code"], "not_found");

  const auto account_id = ann->get("/api/iam/me").json()["id"].get<std::string>();
  ASSERT_TRUE(std::filesystem::exists(server.data_dir() / "exports" / account_id));
  ASSERT_EQ(ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(),
                         "application/json").status,
            204);
  EXPECT_FALSE(std::filesystem::exists(server.data_dir() / "exports" / account_id));
}

TEST(Exports, AFailedExportSaysSoAndANewOneCanFollow) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto account_id = ann->get("/api/iam/me").json()["id"].get<std::string>();
  // A file where the account's export folder belongs makes writing fail.
  const auto blocker = server.data_dir() / "exports" / account_id;
  std::filesystem::create_directories(blocker.parent_path());
  std::ofstream(blocker) << "in the way";

  ASSERT_EQ(ann->post("/api/account/exports", json::object()).status, 202);
  auto failed = wait_until_ready(*ann);
  EXPECT_EQ(failed["status"], "failed");
  EXPECT_EQ(failed["error"], "Your export could not be prepared. Please request a new one.");
  EXPECT_EQ(ann->get("/api/account/exports/" + failed["id"].get<std::string>() + "/download").status, 409);

  std::filesystem::remove(blocker);
  ASSERT_EQ(ann->post("/api/account/exports", json::object()).status, 202);
  EXPECT_EQ(wait_until_ready(*ann)["status"], "ready");
}

TEST(Exports, AnExportLeftByAStoppedServerIsPreparedAgain) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto account_id = ann->get("/api/iam/me").json()["id"].get<std::string>();
  const auto session = session_token_of(*ann);
  server.stop();
  // As a server that died while writing it would have left it: pending, claimed long ago.
  {
    auto store = store::Store::open(server.database_url(), 1);
    const auto long_ago = store::format_instant(store::now() - std::chrono::hours(2));
    store->transaction([&](store::Tx& tx) {
      tx.exec("INSERT INTO exports (id, account_id, status, size, file_count, created_at, claimed_at, expires_at) "
              "VALUES ('8f0e2a8e-2a64-4b8e-9d2e-3f1c2b7f6a10', :account, 'pending', 0, 0, :at, :at, :at)",
              {{"account", account_id}, {"at", long_ago}});
    });
  }
  server.start();
  auto client = browser_client(server);
  client->set_cookie("__Host-morvantile_session", session);
  auto ready = wait_until_ready(*client);
  EXPECT_EQ(ready["id"], "8f0e2a8e-2a64-4b8e-9d2e-3f1c2b7f6a10");
  EXPECT_EQ(ready["status"], "ready");
}

TEST(Exports, RequestsAtOnceNeverFail) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto session = session_token_of(*ann);
  std::vector<long> statuses(6);
  std::vector<std::thread> tabs;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    tabs.emplace_back([&, i] {
      auto tab = browser_client(server);
      tab->set_cookie("__Host-morvantile_session", session);
      statuses[i] = tab->post("/api/account/exports", json::object()).status;
    });
  }
  for (auto& tab : tabs) tab.join();
  for (auto status : statuses) EXPECT_EQ(status, 202);
  EXPECT_EQ(wait_until_ready(*ann)["status"], "ready");
}

TEST(Exports, PagesNewestFirst) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(ann->post("/api/account/exports", json::object()).json()["id"]);
    ASSERT_EQ(wait_until_ready(*ann)["status"], "ready");
  }
  auto first = ann->get("/api/account/exports?limit=2").json();
  ASSERT_EQ(first["items"].size(), 2u);
  EXPECT_EQ(first["items"][0]["id"], ids[2]);
  EXPECT_EQ(first["items"][1]["id"], ids[1]);
  auto second = ann->get("/api/account/exports?limit=2&cursor=" + first["nextCursor"].get<std::string>()).json();
  ASSERT_EQ(second["items"].size(), 1u);
  EXPECT_EQ(second["items"][0]["id"], ids[0]);
  EXPECT_EQ(second["nextCursor"], nullptr);
}

}  // namespace
}  // namespace morvantile::testing
