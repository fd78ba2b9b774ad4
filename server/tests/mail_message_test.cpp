#include "mail/mail_message.hpp"
#include "mail/outbox_mailer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace morvantile::mail {
namespace {

const auto when = std::chrono::system_clock::from_time_t(1797587819);  // 2026-12-18 09:56:59 UTC

TEST(MailMessage, WritesRfc5322WithCrlfLines) {
  auto text = to_rfc5322({"Morvantile <no-reply@example.com>", "ann@example.com", "Your sign-in link", "Hello\nhttps://x.example/?token=a_b-c\n"},
                         when, "abc@example.com");
  EXPECT_EQ(text,
            "Date: Fri, 18 Dec 2026 09:56:59 +0000\r\n"
            "From: Morvantile <no-reply@example.com>\r\n"
            "To: ann@example.com\r\n"
            "Subject: Your sign-in link\r\n"
            "Message-ID: <abc@example.com>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n"
            "Hello\r\nhttps://x.example/?token=a_b-c\r\n\r\n");
}

TEST(MailMessage, RefusesHeaderInjection) {
  const std::vector<MailMessage> messages = {
      {"a@example.com", "ann@example.com\r\nBcc: eve@example.com", "Hi", "x"},
      {"a@example.com", "ann@example.com", "Hi\nBcc: eve@example.com", "x"},
      {"a@example.com\n", "ann@example.com", "Hi", "x"},
  };
  for (const auto& message : messages) {
    EXPECT_THROW(to_rfc5322(message, when, "id@example.com"), std::invalid_argument) << message.to << message.subject;
  }
}

TEST(MailMessage, EncodesTextThatIsNotPlainAscii) {
  auto text = to_rfc5322({"a@example.com", "ann@example.com", "Café ☕", "Grüße =\n" + std::string(1200, 'x')}, when, "id@x");
  EXPECT_NE(text.find("Subject: =?UTF-8?B?Q2Fmw6kg4piV?=\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Content-Transfer-Encoding: quoted-printable\r\n"), std::string::npos);
  EXPECT_NE(text.find("Gr=C3=BC=C3=9Fe =3D\r\n"), std::string::npos) << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 78u);
}

TEST(OutboxMailer, LeavesOneWholeFilePerMessage) {
  const auto folder = std::filesystem::temp_directory_path() / ("outbox-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  OutboxMailer mailer(folder, "Morvantile <m@localhost>");
  mailer.send({{}, "ann@example.com", "One", "first"});
  mailer.send({{}, "bob@example.com", "Two", "second"});
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) EXPECT_EQ(file.extension(), ".eml");
  std::stringstream first;
  first << std::ifstream(files[0]).rdbuf();
  EXPECT_NE(first.str().find("From: Morvantile <m@localhost>\r\n"), std::string::npos);
  EXPECT_NE(first.str().find("To: ann@example.com\r\n"), std::string::npos) << "names sort by time of sending";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace morvantile::mail
