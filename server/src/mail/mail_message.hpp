#pragma once
// One plain-text e-mail and its RFC 5322 form (the bytes of an .eml file and
// of the SMTP DATA section).
#include <chrono>
#include <string>

namespace morvantile::mail {

struct MailMessage {
  std::string from;     // "Name <address>" or "address"
  std::string to;       // one address
  std::string subject;  // UTF-8
  std::string text;     // UTF-8 body, lines ended by "\n" or "\r\n"
};

// Writes headers (Date, From, To, Subject, Message-ID, MIME-Version,
// Content-Type, Content-Transfer-Encoding), a blank line and the body, every
// line ended by CRLF. Throws std::invalid_argument when a header value holds a
// line break or another control character, so no one can add headers through
// an address or subject.
std::string to_rfc5322(const MailMessage& message, std::chrono::system_clock::time_point date,
                       const std::string& message_id);

// The address part of "Name <address>" (or the whole text).
std::string address_of(const std::string& mailbox);

}  // namespace morvantile::mail
