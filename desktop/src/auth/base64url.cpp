#include "auth/base64url.h"

#include <glib.h>

namespace morvantile::auth {

std::string base64url_unpadded(std::span<const std::uint8_t> bytes) {
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string text = encoded;
  g_free(encoded);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return text;
}

}  // namespace morvantile::auth
