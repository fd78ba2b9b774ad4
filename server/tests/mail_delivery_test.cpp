// Sign-in mail through SMTP: delivered to a small SMTP listener standing in
// for a mail server; in this mode the link is a credential and never logged.
#include "browser_sign_in.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Accepts one SMTP session and keeps what was sent after DATA.
class SmtpListener {
 public:
  SmtpListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SmtpListener() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
  }
  unsigned short port() const { return port_; }
  std::string message() {
    if (thread_.joinable()) thread_.join();
    return data_;
  }
  std::vector<std::string> commands;

 private:
  void serve() {
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    auto say = [&](const std::string& line) { ::send(client, line.data(), line.size(), MSG_NOSIGNAL); };
    std::string buffer;
    auto read_line = [&]() -> std::optional<std::string> {
      for (;;) {
        if (auto end = buffer.find("\r\n"); end != std::string::npos) {
          auto line = buffer.substr(0, end);
          buffer.erase(0, end + 2);
          return line;
        }
        char chunk[4096];
        auto n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(n));
      }
    };
    say("220 test SMTP\r\n");
    while (auto line = read_line()) {
      commands.push_back(*line);
      if (line->rfind("EHLO", 0) == 0) {
        say("250 test\r\n");
      } else if (*line == "DATA") {
        say("354 go on\r\n");
        while (auto body = read_line()) {
          if (*body == ".") break;
          data_ += *body + "\r\n";
        }
        say("250 kept\r\n");
      } else if (*line == "QUIT") {
        say("221 bye\r\n");
        break;
      } else {
        say("250 ok\r\n");
      }
    }
    ::close(client);
  }

  int listener_ = -1;
  unsigned short port_ = 0;
  std::thread thread_;
  std::string data_;
};

TEST(MailDelivery, SendsTheSignInLinkBySmtpWithoutLoggingIt) {
  SmtpListener smtp;
  TestServer server({.args = {"--mail", "smtp://127.0.0.1:" + std::to_string(smtp.port()) + "?from=signin@example.com"}});
  auto browser = browser_client(server);
  auto answer = browser->post("/api/iam/magic-link", {{"email", "ann@example.com"}});
  ASSERT_EQ(answer.status, 204) << answer.body;

  const auto message = smtp.message();
  EXPECT_NE(std::find(smtp.commands.begin(), smtp.commands.end(), "MAIL FROM:<signin@example.com>"), smtp.commands.end());
  EXPECT_NE(std::find(smtp.commands.begin(), smtp.commands.end(), "RCPT TO:<ann@example.com>"), smtp.commands.end());
  EXPECT_NE(message.find("To: ann@example.com\r\n"), std::string::npos) << message;
  std::smatch link;
  ASSERT_TRUE(std::regex_search(message, link, std::regex("/iam/verify\\?token=([A-Za-z0-9_-]+)"))) << message;
  EXPECT_EQ(server.log().find(link[1].str()), std::string::npos) << "the link must not reach the log";
  EXPECT_TRUE(server.outbox().empty());

  EXPECT_EQ(browser->post("/api/iam/verify", {{"token", link[1].str()}}).status, 200);
}

TEST(MailDelivery, NeverSendsAPasswordWithoutTls) {
  SmtpListener smtp;  // offers no STARTTLS
  TestServer server({.args = {"--mail", "smtp://127.0.0.1:" + std::to_string(smtp.port())},
                     .environment = {{"MORVANTILE_SMTP_USER", "mailer"}, {"MORVANTILE_SMTP_PASSWORD", "hunter2"}}});
  auto answer = browser_client(server)->post("/api/iam/magic-link", {{"email", "ann@example.com"}});
  EXPECT_EQ(answer.status, 503);
  EXPECT_TRUE(smtp.message().empty());
  for (const auto& command : smtp.commands) {
    EXPECT_EQ(command.find("AUTH"), std::string::npos) << command;
  }
  EXPECT_EQ(server.log().find("hunter2"), std::string::npos);
}

TEST(MailDelivery, AnUnreachableMailServerIsReportedAsUnavailable) {
  // A bound socket that does not listen: connections to its port are refused.
  int bound = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);

  TestServer server({.args = {"--mail", "smtp://127.0.0.1:" + std::to_string(ntohs(address.sin_port))}});
  auto answer = browser_client(server)->post("/api/iam/magic-link", {{"email", "ann@example.com"}});
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.json()["code"], "unavailable");
  ::close(bound);
}

}  // namespace
}  // namespace morvantile::testing
