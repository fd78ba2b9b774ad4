#include "config/mail_settings.hpp"

#include "http/percent_encoding.hpp"

#include <stdexcept>

namespace morvantile::config {

MailSettings MailSettings::parse(const std::string& text) {
  MailSettings mail;
  if (text.empty() || text == "outbox") return mail;
  std::string rest;
  if (text.rfind("smtp://", 0) == 0) {
    rest = text.substr(7);
  } else if (text.rfind("smtps://", 0) == 0) {
    rest = text.substr(8);
    mail.implicit_tls = true;
  } else {
    throw std::invalid_argument("--mail must be outbox, smtp://HOST[:PORT] or smtps://HOST[:PORT]");
  }
  mail.kind = Kind::smtp;
  std::string query;
  if (auto q = rest.find('?'); q != std::string::npos) query = rest.substr(q + 1), rest.resize(q);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (auto at = rest.rfind('@'); at != std::string::npos) {
    std::string credentials = rest.substr(0, at);
    rest = rest.substr(at + 1);
    auto colon = credentials.find(':');
    auto user = http::percent_decode(credentials.substr(0, colon));
    auto password = colon == std::string::npos ? std::optional<std::string>("")
                                               : http::percent_decode(credentials.substr(colon + 1));
    if (!user || !password) throw std::invalid_argument("--mail has a broken percent escape in its credentials");
    mail.username = *user;
    mail.password = *password;
  }
  std::string port;
  if (!rest.empty() && rest.front() == '[') {
    auto close = rest.find(']');
    if (close == std::string::npos) throw std::invalid_argument("--mail has an unclosed [ in its host");
    mail.host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') throw std::invalid_argument("--mail has text after its host");
      port = rest.substr(close + 2);
    }
  } else if (auto colon = rest.rfind(':'); colon != std::string::npos) {
    mail.host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  } else {
    mail.host = rest;
  }
  if (mail.host.empty()) throw std::invalid_argument("--mail names no host");
  mail.port = mail.implicit_tls ? 465 : 25;
  if (!port.empty()) {
    if (port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5 || std::stoi(port) < 1 ||
        std::stoi(port) > 65535)
      throw std::invalid_argument("--mail has a bad port: " + port);
    mail.port = static_cast<unsigned short>(std::stoi(port));
  }
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string pair = query.substr(0, amp);
    query = amp == std::string::npos ? "" : query.substr(amp + 1);
    auto eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == "from") {
      auto from = http::percent_decode(pair.substr(eq + 1), true);
      if (!from || from->find('@') == std::string::npos) throw std::invalid_argument("--mail has a bad from address");
      mail.from = *from;
    }
  }
  if (mail.from.empty()) mail.from = "morvantile@" + mail.host;
  return mail;
}

std::string MailSettings::url() const {
  if (kind == Kind::outbox) return "outbox";
  std::string text = implicit_tls ? "smtps://" : "smtp://";
  if (!username.empty()) text += "***@";  // user names are often e-mail addresses
  return text + host + ":" + std::to_string(port);
}

}  // namespace morvantile::config
