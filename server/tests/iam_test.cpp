// Sign-in by e-mailed link, sessions and the protection of cookie sessions,
// through the real server on the run's database engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <thread>

#include "browser_sign_in.hpp"
#include "store/store.hpp"
#include "store/timestamp.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

void expire_all(const TestServer& server, const std::string& table) {
  auto store = store::Store::open(server.database_url(), 1);
  store->transaction([&](store::Tx& tx) {
    tx.exec("UPDATE " + table + " SET expires_at = :past",
            {{"past", store::format_instant(store::now() - std::chrono::seconds(1))}});
  });
}

TEST(SignIn, MailedLinkSignsInTheBrowserThatAskedForIt) {
  TestServer server;
  auto browser = browser_client(server);
  EXPECT_EQ(browser->get("/api/iam/me").json(), json());

  auto asked = browser->post("/api/iam/magic-link",
                             {{"email", "  Ann.Lee@Example.COM "}, {"timezone", "Europe/Paris"}, {"weekStartDay", 1}});
  ASSERT_EQ(asked.status, 204) << asked.body;
  EXPECT_TRUE(asked.body.empty());
  auto mail = server.latest_mail();
  ASSERT_TRUE(mail);
  EXPECT_NE(mail->find("\r\nTo: ann.lee@example.com\r\n"), std::string::npos) << *mail;
  EXPECT_NE(mail->find(server.base_url() + "/iam/verify?token="), std::string::npos) << *mail;
  // The local outbox setup also shows the address on the log.
  EXPECT_NE(server.log().find(server.base_url() + "/iam/verify?token=" + latest_link_token(server)), std::string::npos);

  auto verified = browser->post("/api/iam/verify", {{"token", latest_link_token(server)}});
  ASSERT_EQ(verified.status, 200) << verified.body;
  auto account = verified.json();
  EXPECT_EQ(account["email"], "ann.lee@example.com");
  EXPECT_EQ(account["timezone"], "Europe/Paris");
  EXPECT_EQ(account["weekStartDay"], 1);
  EXPECT_EQ(account["settings"], json::object());
  EXPECT_EQ(account["permissions"], json::array());

  auto cookie = verified.header("set-cookie").value_or("");
  EXPECT_TRUE(std::regex_search(cookie, std::regex("^__Host-morvantile_session=[A-Za-z0-9_-]{43};"))) << cookie;
  for (const char* attribute : {"; HttpOnly", "; Secure", "; SameSite=Lax", "; Path=/"}) {
    EXPECT_NE(cookie.find(attribute), std::string::npos) << attribute << " in " << cookie;
  }
  EXPECT_EQ(browser->get("/api/iam/me").json()["id"], account["id"]);

  // Asking again for a known address answers exactly as for a new one.
  auto again = browser->post("/api/iam/magic-link", {{"email", "ann.lee@example.com"}});
  EXPECT_EQ(again.status, 204);
  EXPECT_EQ(again.body, asked.body);
}

TEST(SignIn, RefusesAddressesThatAreNotUsable) {
  TestServer server;
  auto browser = browser_client(server);
  const std::vector<json> bodies = {
      json::object(),
      {{"email", ""}},
      {{"email", "   "}},
      {{"email", "no-at-sign"}},
      {{"email", "ann@localhost"}},
      {{"email", "ann@@example.com"}},
      {{"email", "ann lee@example.com"}},
      {{"email", ".ann@example.com"}},
      {{"email", "ann@-example.com"}},
      {{"email", "ann@" + std::string(62, 'b') + "." + std::string(61, 'c') + "." + std::string(61, 'd') + "." +
                     std::string(60, 'e') + ".com"}},  // 255 characters
      {{"email", 42}},
  };
  for (const auto& body : bodies) {
    auto answer = browser->post("/api/iam/magic-link", body);
    ASSERT_EQ(answer.status, 400) << body.dump();
    auto problem = answer.json();
    EXPECT_EQ(problem["code"], "invalid") << body.dump();
    ASSERT_EQ(problem["errors"].size(), 1u) << answer.body;
    EXPECT_EQ(problem["errors"][0]["field"], "email") << body.dump();
  }
  EXPECT_TRUE(server.outbox().empty());

  const auto longest_address = "ann@" + std::string(61, 'b') + "." + std::string(61, 'c') + "." + std::string(61, 'd') +
                               "." + std::string(60, 'e') + ".com";
  ASSERT_EQ(longest_address.size(), 254u);
  auto longest = browser->post("/api/iam/magic-link", {{"email", longest_address}});
  EXPECT_EQ(longest.status, 204) << "254 characters are allowed";
}

TEST(SignIn, LinkWorksOnceAndOnlyWhileFresh) {
  TestServer server;
  auto browser = browser_client(server);
  ASSERT_EQ(browser->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204);
  const auto token = latest_link_token(server);
  ASSERT_EQ(browser->post("/api/iam/verify", {{"token", token}}).status, 200);

  ASSERT_EQ(browser->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204);
  const auto expiring = latest_link_token(server);
  expire_all(server, "sign_in_links");

  const std::vector<std::pair<std::string, json>> refused = {
      {"used", {{"token", token}}},
      {"expired", {{"token", expiring}}},
      {"unknown", {{"token", "A" + token.substr(1)}}},
      {"empty", {{"token", ""}}},
  };
  for (const auto& [what, body] : refused) {
    auto answer = browser->post("/api/iam/verify", body);
    EXPECT_EQ(answer.status, 400) << what;
    EXPECT_EQ(answer.json()["code"], "invalid_token") << what << ": " << answer.body;
  }
  auto missing = browser->post("/api/iam/verify", json::object());
  EXPECT_EQ(missing.json()["code"], "invalid");
}

TEST(SignIn, ALinkOpenedTwiceAtOnceSignsInOnce) {
  TestServer server;
  auto asking = browser_client(server);
  ASSERT_EQ(asking->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204);
  const auto token = latest_link_token(server);
  std::vector<long> statuses(6);
  std::vector<std::thread> tabs;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    tabs.emplace_back([&, i] {
      HttpClient tab(server.base_url());
      tab.set_header("Origin", server.base_url());
      tab.set_cookie("__Host-morvantile_browser", *asking->cookie("__Host-morvantile_browser"));
      statuses[i] = tab.post("/api/iam/verify", {{"token", token}}).status;
    });
  }
  for (auto& tab : tabs) tab.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 400), 5);
}

TEST(SignIn, LinkOpenedInAnotherBrowserAsksFirst) {
  TestServer server;
  auto asking = browser_client(server);
  ASSERT_EQ(asking->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204);
  const auto token = latest_link_token(server);

  auto other = browser_client(server);
  auto first = other->post("/api/iam/verify", {{"token", token}});
  ASSERT_EQ(first.status, 409) << first.body;
  EXPECT_EQ(first.json()["code"], "confirmation_required");
  EXPECT_EQ(first.json()["email"], "ann@example.com");
  EXPECT_FALSE(other->cookie("__Host-morvantile_session"));

  auto confirmed = other->post("/api/iam/verify", {{"token", token}, {"confirm", true}});
  ASSERT_EQ(confirmed.status, 200) << confirmed.body;
  EXPECT_EQ(other->get("/api/iam/me").json()["email"], "ann@example.com");
  // The link is used up, also for the browser that asked for it.
  EXPECT_EQ(asking->post("/api/iam/verify", {{"token", token}}).json()["code"], "invalid_token");
}

TEST(SignIn, ABrowserWithItsOwnMarkIsStillAnotherBrowser) {
  TestServer server;
  auto asking = browser_client(server);
  ASSERT_EQ(asking->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204);
  const auto token = latest_link_token(server);
  auto other = browser_client(server);
  ASSERT_EQ(other->post("/api/iam/magic-link", {{"email", "bob@example.com"}}).status, 204);
  ASSERT_TRUE(other->cookie("__Host-morvantile_browser")) << "the other browser has a mark of its own";

  auto answer = other->post("/api/iam/verify", {{"token", token}});
  EXPECT_EQ(answer.status, 409) << answer.body;
  EXPECT_EQ(answer.json()["code"], "confirmation_required");
  EXPECT_FALSE(other->cookie("__Host-morvantile_session"));
  auto signed_in = asking->post("/api/iam/verify", {{"token", token}});
  EXPECT_EQ(signed_in.status, 200) << "the link still works where it was asked for: " << signed_in.body;
  EXPECT_EQ(asking->get("/api/iam/me").json()["email"], "ann@example.com");
}

TEST(SignIn, LimitsLinksPerAddressAndPerClient) {
  TestServer server;
  auto browser = browser_client(server);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(browser->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status, 204) << i;
  }
  auto limited = browser->post("/api/iam/magic-link", {{"email", "ANN@example.com"}});
  ASSERT_EQ(limited.status, 429);
  EXPECT_EQ(limited.json()["code"], "rate_limited");
  const auto retry = std::stoi(limited.header("retry-after").value_or("0"));
  EXPECT_GT(retry, 0);
  EXPECT_LE(retry, 15 * 60);
  EXPECT_EQ(server.outbox().size(), 5u);

  // Other addresses still work, until the client itself has had 30 links
  // (the refused request does not count).
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(browser->post("/api/iam/magic-link", {{"email", "user" + std::to_string(i) + "@example.com"}}).status,
              204)
        << i;
  }
  EXPECT_EQ(browser->post("/api/iam/magic-link", {{"email", "someone.new@example.com"}}).status, 429);
}

TEST(SignIn, LinksPerClientIsASetting) {
  TestServer server({.args = {"--sign-in-links-per-client", "2"}});
  auto browser = browser_client(server);
  for (const char* email : {"a@example.com", "b@example.com"})
    ASSERT_EQ(browser->post("/api/iam/magic-link", {{"email", email}}).status, 204) << email;
  EXPECT_EQ(browser->post("/api/iam/magic-link", {{"email", "c@example.com"}}).status, 429);
}

TEST(SignIn, OnlyTrustedProxiesNameTheClientOfTheLimit) {
  const auto ask = [](HttpClient& client, const std::string& email, const std::string& forwarded_for) {
    return client.post("/api/iam/magic-link", {{"email", email}}, {{"X-Forwarded-For", forwarded_for}}).status;
  };
  {
    TestServer server({.args = {"--sign-in-links-per-client", "2", "--trusted-proxy", "127.0.0.1"}});
    auto browser = browser_client(server);
    EXPECT_EQ(ask(*browser, "a@example.com", "203.0.113.1"), 204);
    EXPECT_EQ(ask(*browser, "b@example.com", "198.51.100.7, 203.0.113.1"), 204);
    // The entry the proxy added decides, not what the client wrote before it.
    EXPECT_EQ(ask(*browser, "c@example.com", "198.51.100.8, 203.0.113.1"), 429);
    EXPECT_EQ(ask(*browser, "c@example.com", "203.0.113.2"), 204) << "another client behind the proxy";
  }
  {
    TestServer server({.args = {"--sign-in-links-per-client", "2"}});
    auto browser = browser_client(server);
    EXPECT_EQ(ask(*browser, "a@example.com", "203.0.113.1"), 204);
    EXPECT_EQ(ask(*browser, "b@example.com", "203.0.113.2"), 204);
    EXPECT_EQ(ask(*browser, "c@example.com", "203.0.113.3"), 429) << "an untrusted peer chose its own address";
  }
}

TEST(SignIn, ParallelRequestsForOneAddressKeepItsLimit) {
  TestServer server;
  constexpr int browsers = 40;
  std::vector<std::unique_ptr<HttpClient>> clients;
  for (int i = 0; i < browsers; ++i) clients.push_back(browser_client(server));
  std::vector<std::thread> threads;
  std::atomic<int> ready{0}, sent{0};
  for (auto& client : clients) {
    threads.emplace_back([&] {
      ++ready;
      while (ready < browsers) std::this_thread::yield();
      if (client->post("/api/iam/magic-link", {{"email", "ann@example.com"}}).status == 204) ++sent;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(sent, 5);
  EXPECT_EQ(server.outbox().size(), 5u);
}

TEST(Sessions, EveryPrivateOperationNeedsOne) {
  TestServer server;
  auto anonymous = browser_client(server);
  auto stranger = browser_client(server);
  stranger->set_header("Authorization", "Bearer not-a-session");
  const std::vector<std::pair<std::string, std::string>> operations = {
      {"GET", "/api/account"},          {"PATCH", "/api/account"},
      {"DELETE", "/api/account"},       {"GET", "/api/account/exports"},
      {"POST", "/api/account/exports"}, {"GET", "/api/account/exports/8f0e2a8e-2a64-4b8e-9d2e-3f1c2b7f6a10/download"},
      {"GET", "/api/onboarding"},       {"POST", "/api/iam/desktop/codes"},
  };
  for (const auto& [method, path] : operations) {
    for (bool with_bad_token : {false, true}) {
      auto* client = with_bad_token ? stranger.get() : anonymous.get();
      auto answer = client->request(method, path, method == "GET" ? "" : "{}", "application/json");
      EXPECT_EQ(answer.status, 401) << method << " " << path;
      EXPECT_EQ(answer.json()["code"], "unauthorized") << method << " " << path;
    }
  }
}

TEST(Sessions, SignOutEndsTheSession) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  const auto token = session_token_of(*browser);
  auto bearer = browser_client(server);
  bearer->set_header("Authorization", "Bearer " + token);
  ASSERT_EQ(bearer->get("/api/account").status, 200);

  auto out = browser->post("/api/iam/sign-out", json::object());
  EXPECT_EQ(out.status, 204);
  EXPECT_FALSE(browser->cookie("__Host-morvantile_session"));
  EXPECT_EQ(browser->get("/api/iam/me").json(), json());
  EXPECT_EQ(bearer->get("/api/account").status, 401);
  // Signing out again, or without a session, still answers success.
  EXPECT_EQ(browser->post("/api/iam/sign-out", json::object()).status, 204);
}

TEST(Sessions, ExpiredSessionsAreRefused) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  expire_all(server, "sessions");
  EXPECT_EQ(browser->get("/api/account").status, 401);
  EXPECT_EQ(browser->get("/api/iam/me").json(), json());
}

TEST(Sessions, UseKeepsASessionAlive) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  auto store = store::Store::open(server.database_url(), 1);
  const auto soon = store::now() + std::chrono::hours(48);
  store->transaction([&](store::Tx& tx) {
    tx.exec("UPDATE sessions SET expires_at = :soon", {{"soon", store::format_instant(soon)}});
  });
  ASSERT_EQ(browser->get("/api/account").status, 200);
  const auto renewed = store->read([&](store::Tx& tx) {
    return store::parse_instant(tx.query_one("SELECT expires_at FROM sessions")->text("expires_at"));
  });
  ASSERT_TRUE(renewed);
  EXPECT_GT(*renewed - store::now(), std::chrono::hours(24 * 29));
}

TEST(Sessions, CookieChangesMustComeFromOurOwnOrigin) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  const json change = {{"name", "Ann"}};
  struct Case {
    const char* what;
    std::string origin;
    long status;
  };
  const std::vector<Case> cases = {
      {"another site", "https://evil.example", 403},
      {"no origin at all", "", 403},
      {"our own origin", server.base_url(), 200},
  };
  for (const auto& c : cases) {
    browser->set_header("Origin", c.origin);
    auto answer = browser->patch("/api/account", change);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    if (c.status == 403) EXPECT_EQ(answer.json()["code"], "forbidden");
  }
  // Reads need no origin; the referer counts when the origin is missing.
  browser->set_header("Origin", "");
  EXPECT_EQ(browser->get("/api/account").status, 200);
  EXPECT_EQ(browser->patch("/api/account", change, {{"Referer", server.base_url() + "/account/"}}).status, 200);

  // A bearer token is not sent by a browser by itself: no origin needed.
  auto desktop = std::make_unique<HttpClient>(server.base_url());
  desktop->set_header("Authorization", "Bearer " + session_token_of(*browser));
  desktop->set_header("Origin", "morvantile-app://localhost");
  EXPECT_EQ(desktop->patch("/api/account", change).status, 200);

  // Another site cannot sign a browser in to an account of its choosing.
  auto victim = browser_client(server);
  ASSERT_EQ(victim->post("/api/iam/magic-link", {{"email", "mallory@example.com"}}).status, 204);
  auto forged = victim->post("/api/iam/verify", {{"token", latest_link_token(server)}, {"confirm", true}},
                             {{"Origin", "https://evil.example"}});
  EXPECT_EQ(forged.status, 403);
}

TEST(SignIn, MalformedAndOversizedBodiesAreProblems) {
  TestServer server;
  auto browser = browser_client(server);
  const std::vector<std::pair<std::string, long>> bodies = {
      {"{\"email\":", 400},
      {"[\"ann@example.com\"]", 400},
      {"\"ann@example.com\"", 400},
      {std::string(1024 * 1024, ' '), 400},  // exactly the limit: read, and missing its field
      {std::string(1024 * 1024 + 1, ' '), 413},
      {std::string(2 * 1024 * 1024, ' '), 413},
  };
  for (const auto& [body, status] : bodies) {
    for (const char* path : {"/api/iam/magic-link", "/api/iam/verify", "/api/iam/desktop/token"}) {
      auto answer = browser->request("POST", path, body, "application/json");
      EXPECT_EQ(answer.status, status) << path << " " << body.substr(0, 40);
      EXPECT_TRUE(answer.json().contains("code")) << answer.body;
    }
  }
  EXPECT_EQ(browser->get("/api/iam/me").status, 200) << "the server still answers";
}

}  // namespace
}  // namespace morvantile::testing
