#pragma once
// Sends messages through an SMTP server with libcurl. The user and password
// come from the address or from MORVANTILE_SMTP_USER and
// MORVANTILE_SMTP_PASSWORD. With a user name, a plain
// `smtp://` connection must upgrade to TLS (STARTTLS) or the send fails, so a
// password never crosses the network in the clear.
#include "mail/mailer.hpp"

namespace morvantile::mail {

class SmtpMailer final : public Mailer {
 public:
  explicit SmtpMailer(config::MailSettings settings);
  void send(const MailMessage& message) override;
  bool is_local() const override { return false; }

 private:
  config::MailSettings settings_;
};

}  // namespace morvantile::mail
