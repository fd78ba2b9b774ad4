#include "mail/mail_message.hpp"

#include <ctime>
#include <stdexcept>
#include <string_view>

namespace morvantile::mail {

namespace {

void check_header_value(std::string_view name, std::string_view value) {
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) {
      throw std::invalid_argument("mail header " + std::string(name) + " holds a control character");
    }
  }
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// RFC 2047 encoded words (base64, UTF-8) for a header holding non-ASCII text.
// Each word carries whole UTF-8 sequences and stays within 75 characters.
std::string encoded_words(std::string_view text) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  auto base64 = [](std::string_view chunk) {
    std::string out;
    for (std::size_t i = 0; i < chunk.size(); i += 3) {
      unsigned v = static_cast<unsigned char>(chunk[i]) << 16;
      if (i + 1 < chunk.size()) v |= static_cast<unsigned char>(chunk[i + 1]) << 8;
      if (i + 2 < chunk.size()) v |= static_cast<unsigned char>(chunk[i + 2]);
      out += alphabet[(v >> 18) & 63];
      out += alphabet[(v >> 12) & 63];
      out += i + 1 < chunk.size() ? alphabet[(v >> 6) & 63] : '=';
      out += i + 2 < chunk.size() ? alphabet[v & 63] : '=';
    }
    return out;
  };
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    // 45 bytes encode to 60 characters, leaving room for "=?UTF-8?B?" and "?=".
    while (end < text.size()) {
      std::size_t next = end + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      if (next - start > 45) break;
      end = next;
    }
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(text.substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

std::string rfc5322_date(std::chrono::system_clock::time_point date) {
  const std::time_t t = std::chrono::system_clock::to_time_t(date);
  std::tm utc{};
  gmtime_r(&t, &utc);
  static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday],
                utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return buffer;
}

// Body lines with CRLF endings; a line over 998 octets or non-ASCII text
// makes the body quoted-printable, which keeps every line short.
std::string body_lines(std::string_view text, bool quoted_printable) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!quoted_printable) {
      out.append(line);
    } else {
      static constexpr char hex[] = "0123456789ABCDEF";
      std::size_t width = 0;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = line[i];
        const bool last = i + 1 == line.size();
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
          piece = static_cast<char>(c);
        } else {
          piece = {'=', hex[c >> 4], hex[c & 15]};
        }
        if (width + piece.size() > 75) {
          out += "=\r\n";
          width = 0;
        }
        out += piece;
        width += piece.size();
      }
    }
    if (end == text.size()) break;
    out += "\r\n";
    start = end + 1;
  }
  out += "\r\n";
  return out;
}

bool needs_quoted_printable(std::string_view text) {
  if (!is_ascii(text)) return true;
  std::size_t width = 0;
  for (char c : text) {
    width = c == '\n' ? 0 : width + 1;
    if (width > 998) return true;
  }
  return false;
}

}  // namespace

std::string address_of(const std::string& mailbox) {
  const auto open = mailbox.rfind('<');
  const auto close = mailbox.rfind('>');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    return mailbox.substr(open + 1, close - open - 1);
  }
  return mailbox;
}

std::string to_rfc5322(const MailMessage& message, std::chrono::system_clock::time_point date,
                       const std::string& message_id) {
  check_header_value("From", message.from);
  check_header_value("To", message.to);
  check_header_value("Subject", message.subject);
  check_header_value("Message-ID", message_id);
  const bool qp = needs_quoted_printable(message.text);
  std::string out;
  out += "Date: " + rfc5322_date(date) + "\r\n";
  out += "From: " + message.from + "\r\n";
  out += "To: " + message.to + "\r\n";
  out += "Subject: " + (is_ascii(message.subject) ? message.subject : encoded_words(message.subject)) + "\r\n";
  out += "Message-ID: <" + message_id + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += std::string("Content-Transfer-Encoding: ") + (qp ? "quoted-printable" : "7bit") + "\r\n";
  out += "\r\n";
  out += body_lines(message.text, qp);
  return out;
}

}  // namespace morvantile::mail
