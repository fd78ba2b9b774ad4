#pragma once
// The server's signing key (for e-mailed links and blob addresses). Made on
// first start from libsodium's random source into `{data}/secrets/signing.key`
// (file 0600, folder 0700) and read from there afterwards; none is built in.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvantile::config {

class Secrets {
 public:
  static constexpr std::size_t key_size = 32;
  // Throws std::runtime_error when the key cannot be read or written, or the
  // stored key has a wrong size.
  static Secrets load_or_create(const std::filesystem::path& data_dir);
  explicit Secrets(std::array<unsigned char, key_size> signing_key);

  // HMAC-SHA-256 of `message` under the signing key, as base64url without padding.
  std::string sign(std::string_view message) const;
  // Compares in constant time.
  bool verify(std::string_view message, std::string_view signature) const;
  // A key for one purpose, derived from the signing key (e.g. "blobs").
  std::array<unsigned char, key_size> derive(std::string_view purpose) const;

 private:
  std::array<unsigned char, key_size> key_;
};

}  // namespace morvantile::config
