#include "iam/email_address.hpp"

#include <algorithm>
#include <cstring>

namespace morvantile::iam {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Letters and digits; bytes of UTF-8 sequences are let through so that
// internationalised addresses work.
bool is_alnum_or_utf8(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool valid_local_part(std::string_view local) {
  if (local.empty() || local.size() > 64) return false;
  if (local.front() == '.' || local.back() == '.') return false;
  if (local.find("..") != std::string_view::npos) return false;
  static constexpr const char* specials = "!#$%&'*+/=?^_`{|}~.-";
  return std::all_of(local.begin(), local.end(), [](char c) {
    return is_alnum_or_utf8(static_cast<unsigned char>(c)) || std::strchr(specials, c) != nullptr;
  });
}

bool valid_domain(std::string_view domain) {
  if (domain.size() > 253 || domain.find('.') == std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= domain.size()) {
    auto end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    auto label = domain.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      if (!is_alnum_or_utf8(static_cast<unsigned char>(c)) && c != '-') return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> normalize_email(std::string_view text) {
  auto trimmed = trim(text);
  if (trimmed.empty() || trimmed.size() > max_email_length) return std::nullopt;
  std::string email(trimmed);
  std::transform(email.begin(), email.end(), email.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto at = email.find('@');
  if (at == std::string::npos || email.find('@', at + 1) != std::string::npos) return std::nullopt;
  if (!valid_local_part(std::string_view(email).substr(0, at))) return std::nullopt;
  if (!valid_domain(std::string_view(email).substr(at + 1))) return std::nullopt;
  return email;
}

}  // namespace morvantile::iam
