#include "auth/pkce_challenge.h"

#include <glib.h>

#include <array>
#include <cstdint>

#include "auth/base64url.h"

namespace morvantile::auth {

std::string s256_challenge(std::string_view verifier) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(verifier.data()), static_cast<gssize>(verifier.size()));
  std::array<std::uint8_t, 32> digest{};
  gsize length = digest.size();
  g_checksum_get_digest(checksum, digest.data(), &length);
  g_checksum_free(checksum);
  return base64url_unpadded(digest);
}

}  // namespace morvantile::auth
