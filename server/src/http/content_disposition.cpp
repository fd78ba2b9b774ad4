#include "http/content_disposition.hpp"

namespace morvantile::http {

std::string content_disposition(bool attachment, const std::string& file_name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string fallback, encoded;
  for (unsigned char c : file_name) {
    bool plain = c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '/' && c != ';' && c != '%';
    fallback += plain ? static_cast<char>(c) : '_';
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += digits[c >> 4];
      encoded += digits[c & 15];
    }
  }
  if (fallback.empty()) fallback = encoded = "file";
  return std::string(attachment ? "attachment" : "inline") + "; filename=\"" + fallback + "\"; filename*=UTF-8''" +
         encoded;
}

}  // namespace morvantile::http
