#pragma once
// SHA-256 of text, and as a running sum that bytes are fed to as they arrive
// (OpenSSL, for the CPU's SHA instructions: uploads are hashed whole), and
// HMAC-SHA-256 (libsodium) for signatures.
#include <memory>
#include <string>
#include <string_view>

namespace morvantile::hashing {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view data);
  std::string hex();  // the digest in lower-case hex; ends the sum

 private:
  void* context_;  // EVP_MD_CTX
};

std::string sha256_hex(std::string_view data);
// HMAC-SHA-256 with a key of any length, as raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);
std::string hex(std::string_view bytes);
bool is_sha256_hex(std::string_view text);

}  // namespace morvantile::hashing
