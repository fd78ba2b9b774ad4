#pragma once
// SHA-256 (libsodium) of text, of a file read piece by piece, and as a
// running sum that bytes are fed to as they arrive.
#include <sodium.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace morvantile::blobs {

class Sha256 {
 public:
  Sha256() { crypto_hash_sha256_init(&state_); }
  void update(std::string_view data) {
    crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  }
  std::string hex();  // the digest in lower-case hex; ends the sum

 private:
  crypto_hash_sha256_state state_;
};

std::string sha256_hex(std::string_view data);
// Throws std::runtime_error when the file cannot be read.
std::string file_sha256_hex(const std::filesystem::path& path);
// HMAC-SHA-256 with a key of any length, as raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);
std::string hex(std::string_view bytes);
bool is_sha256_hex(std::string_view text);

}  // namespace morvantile::blobs
