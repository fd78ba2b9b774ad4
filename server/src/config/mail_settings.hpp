#pragma once
// Where mail goes: the outbox folder (the default: `.eml` files under
// `{data}/outbox/`, with sign-in links also logged) or an SMTP server.
#include <optional>
#include <string>

namespace morvantile::config {

struct MailSettings {
  enum class Kind { outbox, smtp };
  Kind kind = Kind::outbox;
  bool implicit_tls = false;  // smtps://
  std::string host;
  unsigned short port = 0;    // 25 for smtp://, 465 for smtps:// unless given
  std::string username;       // percent-decoded from the address
  std::string password;
  std::string from;           // `from` query parameter, else "morvantile@{host}"

  // "outbox", "smtp://user:pass@host:port?from=a@b", "smtps://..."; throws
  // std::invalid_argument with a clear message.
  static MailSettings parse(const std::string& text);
  std::string url() const;  // the address in a form safe to log (no password)
};

}  // namespace morvantile::config
