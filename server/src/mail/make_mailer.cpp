#include "mail/mailer.hpp"

#include "mail/outbox_mailer.hpp"
#include "mail/smtp_mailer.hpp"

namespace morvantile::mail {

std::unique_ptr<Mailer> make_mailer(const config::MailSettings& settings, const std::filesystem::path& data_dir) {
  if (settings.kind == config::MailSettings::Kind::smtp) return std::make_unique<SmtpMailer>(settings);
  const auto from = settings.from.empty() ? std::string("Morvantile <morvantile@localhost>") : settings.from;
  return std::make_unique<OutboxMailer>(data_dir / "outbox", from);
}

}  // namespace morvantile::mail
