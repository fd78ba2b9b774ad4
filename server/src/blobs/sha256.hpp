#pragma once
// SHA-256 of text, of a file read piece by piece, and as a running sum that
// bytes are fed to as they arrive (OpenSSL, for the CPU's SHA instructions:
// uploads are hashed whole). HMAC-SHA-256 (libsodium) for signatures.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace morvantile::blobs {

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
// Throws std::runtime_error when the file cannot be read.
std::string file_sha256_hex(const std::filesystem::path& path);
// HMAC-SHA-256 with a key of any length, as raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);
std::string hex(std::string_view bytes);
bool is_sha256_hex(std::string_view text);

}  // namespace morvantile::blobs
