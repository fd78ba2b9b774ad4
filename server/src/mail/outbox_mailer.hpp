#pragma once
// Writes every message as an RFC 5322 file (`.eml`) into a folder. A message
// appears whole or not at all: it is written beside its name and renamed.
#include "mail/mailer.hpp"

#include <filesystem>
#include <string>

namespace morvantile::mail {

class OutboxMailer final : public Mailer {
 public:
  OutboxMailer(std::filesystem::path folder, std::string sender);
  void send(const MailMessage& message) override;
  bool is_local() const override { return true; }

 private:
  std::filesystem::path folder_;
  std::string sender_;
};

}  // namespace morvantile::mail
