#include "browser_sign_in.hpp"

#include <regex>
#include <stdexcept>

namespace morvantile::testing {

std::unique_ptr<HttpClient> browser_client(const TestServer& server) {
  auto client = std::make_unique<HttpClient>(server.base_url());
  client->set_header("Origin", server.base_url());
  return client;
}

std::string latest_link_token(const TestServer& server) {
  auto mail = server.latest_mail();
  if (!mail) throw std::runtime_error("no mail in the outbox");
  static const std::regex link("/iam/verify\\?token=([A-Za-z0-9_-]+)");
  std::smatch match;
  if (!std::regex_search(*mail, match, link)) throw std::runtime_error("no sign-in link in the mail:\n" + *mail);
  return match[1];
}

std::unique_ptr<HttpClient> signed_in_browser(const TestServer& server, const std::string& email) {
  auto client = browser_client(server);
  auto asked = client->post("/api/iam/magic-link", {{"email", email}});
  if (asked.status != 204) throw std::runtime_error("magic-link answered " + asked.body);
  auto verified = client->post("/api/iam/verify", {{"token", latest_link_token(server)}});
  if (verified.status != 200) throw std::runtime_error("verify answered " + verified.body);
  return client;
}

std::string session_token_of(const HttpClient& client) {
  auto token = client.cookie("__Host-morvantile_session");
  if (!token) throw std::runtime_error("the client has no session cookie");
  return *token;
}

}  // namespace morvantile::testing
