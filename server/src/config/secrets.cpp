#include "config/secrets.hpp"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace morvantile::config {

namespace {
std::runtime_error failure(const std::string& what, const std::filesystem::path& path) {
  return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}
}  // namespace

Secrets::Secrets(std::array<unsigned char, key_size> signing_key) : key_(signing_key) {}

Secrets Secrets::load_or_create(const std::filesystem::path& data_dir) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  std::filesystem::path folder = data_dir / "secrets";
  std::filesystem::path file = folder / "signing.key";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
  if (::chmod(folder.c_str(), 0700) != 0) throw failure("cannot restrict", folder);

  std::array<unsigned char, key_size> key{};
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    unsigned char stored[key_size + 1];  // one more, to notice a longer file
    ssize_t got = ::read(fd, stored, sizeof stored);
    ::close(fd);
    std::copy(stored, stored + key_size, key.begin());
    sodium_memzero(stored, sizeof stored);
    if (got != static_cast<ssize_t>(key.size()))
      throw std::runtime_error("the signing key " + file.string() + " is damaged (expected " +
                               std::to_string(key.size()) + " bytes); move it away to make a new one");
    ::chmod(file.c_str(), 0600);
    return Secrets(key);
  }
  if (errno != ENOENT) throw failure("cannot read", file);
  randombytes_buf(key.data(), key.size());
  // Written under a temporary name and renamed, so a crash leaves no half key.
  std::filesystem::path temporary = folder / "signing.key.new";
  fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw failure("cannot write", temporary);
  bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) throw failure("cannot write", file);
  return Secrets(key);
}

std::string Secrets::sign(std::string_view message) const {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key_.data(), key_.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  crypto_auth_hmacsha256_final(&state, mac);
  std::string out(sodium_base64_encoded_len(sizeof mac, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), mac, sizeof mac, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool Secrets::verify(std::string_view message, std::string_view signature) const {
  std::string expected = sign(message);
  return expected.size() == signature.size() && sodium_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

std::array<unsigned char, Secrets::key_size> Secrets::derive(std::string_view purpose) const {
  std::array<unsigned char, key_size> out{};
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(),
                     key_.data(), key_.size());
  return out;
}

}  // namespace morvantile::config
