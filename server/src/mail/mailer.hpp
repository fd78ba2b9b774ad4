#pragma once
// Sends e-mail. The local default writes each message into an outbox folder;
// with `--mail smtp://...` or `smtps://...` it goes out through an SMTP server.
#include "config/mail_settings.hpp"
#include "mail/mail_message.hpp"

#include <filesystem>
#include <memory>

namespace morvantile::mail {

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Fills in the sender when the message has none. Throws std::runtime_error
  // when the message could not be handed on.
  virtual void send(const MailMessage& message) = 0;
  // True for the local outbox: nobody else reads its messages, so the sign-in
  // address may also be shown on standard output.
  virtual bool is_local() const = 0;
};

std::unique_ptr<Mailer> make_mailer(const config::MailSettings& settings, const std::filesystem::path& data_dir);

}  // namespace morvantile::mail
