// The desktop program's sign-in: a code issued to a signed-in browser,
// exchanged with the PKCE verifier for a bearer token.
#include "browser_sign_in.hpp"
#include "store/store.hpp"
#include "store/timestamp.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// RFC 7636, Appendix B.
const std::string rfc_verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const std::string rfc_challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

std::string issue_code(HttpClient& browser, const std::string& challenge = rfc_challenge) {
  auto answer = browser.post("/api/iam/desktop/codes", {{"challenge", challenge}});
  if (answer.status != 201) throw std::runtime_error("codes answered " + answer.body);
  return answer.json()["code"];
}

HttpResponse exchange(const TestServer& server, const std::string& code, const std::string& verifier) {
  HttpClient shell(server.base_url());
  return shell.post("/api/iam/desktop/token",
                    {{"code", code}, {"codeVerifier", verifier}, {"deviceName", "Morvantile for Linux"}});
}

TEST(DesktopHandOff, CodeAndVerifierGiveABearerSession) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  const auto account_id = browser->get("/api/iam/me").json()["id"];
  auto issued = browser->post("/api/iam/desktop/codes", {{"challenge", rfc_challenge}});
  ASSERT_EQ(issued.status, 201) << issued.body;
  const std::string code = issued.json()["code"];
  EXPECT_TRUE(std::regex_match(code, std::regex("[A-Za-z0-9_-]{1,256}"))) << code;
  EXPECT_TRUE(issued.json()["expiresAt"].is_string());

  auto answer = exchange(server, code, rfc_verifier);
  ASSERT_EQ(answer.status, 200) << answer.body;
  const std::string token = answer.json()["token"];
  EXPECT_TRUE(std::regex_match(token, std::regex("[A-Za-z0-9_-]{1,256}"))) << token;

  HttpClient shell(server.base_url());
  shell.set_header("Authorization", "Bearer " + token);
  EXPECT_EQ(shell.get("/api/iam/me").json()["id"], account_id);
  EXPECT_EQ(shell.patch("/api/account", {{"name", "Ann"}}).status, 200);
  EXPECT_EQ(browser->get("/api/account").json()["account"]["name"], "Ann");
}

TEST(DesktopHandOff, RefusesWrongVerifiersAndUsedOrExpiredCodes) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");

  // A wrong verifier uses the code up: the right one cannot follow.
  const auto guessed = issue_code(*browser);
  auto wrong = exchange(server, guessed, rfc_verifier.substr(0, 42) + "A");
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.json()["code"], "invalid_token");
  EXPECT_EQ(exchange(server, guessed, rfc_verifier).json()["code"], "invalid_token");

  const auto used = issue_code(*browser);
  ASSERT_EQ(exchange(server, used, rfc_verifier).status, 200);
  EXPECT_EQ(exchange(server, used, rfc_verifier).json()["code"], "invalid_token");

  const auto expiring = issue_code(*browser);
  auto store = store::Store::open(server.database_url(), 1);
  store->transaction([&](store::Tx& tx) {
    tx.exec("UPDATE desktop_codes SET expires_at = :past", {{"past", store::format_instant(store::now())}});
  });
  EXPECT_EQ(exchange(server, expiring, rfc_verifier).json()["code"], "invalid_token");

  for (const std::string& code : std::vector<std::string>{"", "no.dots.here", std::string(257, 'A'), "unknown-code"}) {
    EXPECT_EQ(exchange(server, code, rfc_verifier).json()["code"], "invalid_token") << code;
  }
}

TEST(DesktopHandOff, ChallengeMustBeAnS256Value) {
  TestServer server;
  auto browser = signed_in_browser(server, "ann@example.com");
  for (const json& challenge : {json(""), json("short"), json(rfc_challenge + "="), json(rfc_challenge + "A"), json(7)}) {
    auto answer = browser->post("/api/iam/desktop/codes", {{"challenge", challenge}});
    EXPECT_EQ(answer.status, 400) << challenge;
    EXPECT_EQ(answer.json()["errors"][0]["field"], "challenge") << answer.body;
  }
}

}  // namespace
}  // namespace morvantile::testing
