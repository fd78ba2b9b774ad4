#include "http/trace_context.hpp"

#include <sodium.h>

namespace morvantile::http {

namespace {
bool lower_hex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
bool all_zero(std::string_view text) { return text.find_first_not_of('0') == std::string_view::npos; }
}  // namespace

std::optional<std::string> trace_id_from_traceparent(std::string_view header) {
  // version "-" trace-id "-" parent-id "-" flags: 2 + 1 + 32 + 1 + 16 + 1 + 2.
  while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) header.remove_prefix(1);
  while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
  if (header.size() < 55) return std::nullopt;
  std::string_view version = header.substr(0, 2);
  if (!lower_hex(version) || version == "ff") return std::nullopt;
  // Version 00 is exactly 55 characters; later versions may append "-..." fields.
  if (header.size() > 55 && (version == "00" || header[55] != '-')) return std::nullopt;
  if (header[2] != '-' || header[35] != '-' || header[52] != '-') return std::nullopt;
  std::string_view trace_id = header.substr(3, 32);
  std::string_view parent_id = header.substr(36, 16);
  std::string_view flags = header.substr(53, 2);
  if (!lower_hex(trace_id) || !lower_hex(parent_id) || !lower_hex(flags)) return std::nullopt;
  if (all_zero(trace_id) || all_zero(parent_id)) return std::nullopt;
  return std::string(trace_id);
}

std::string fresh_trace_id() {
  unsigned char bytes[16];
  do {
    randombytes_buf(bytes, sizeof bytes);
  } while (std::string_view(reinterpret_cast<char*>(bytes), sizeof bytes).find_first_not_of('\0') ==
           std::string_view::npos);
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return std::string(hex, 32);
}

}  // namespace morvantile::http
