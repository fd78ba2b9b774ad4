#include "updates/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "updates/semantic_version.h"
#include "updates/update_error.h"

namespace morvantile::updates {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

void ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw UpdateError("the cryptography library could not be initialised");
}

std::vector<std::uint8_t> decode_base64(std::string_view text, std::string_view what) {
  std::vector<std::uint8_t> bytes(text.size() * 3 / 4 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    throw UpdateError(std::string(what) + " is not valid Base64");
  }
  bytes.resize(length);
  return bytes;
}

std::vector<std::string> lines_of(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string current;
  for (auto byte : bytes) {
    if (byte == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(byte));
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string key_id_text(const KeyId& id) {
  std::string out;
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", *it);
    out += digits;
  }
  // minisign prints the number without leading zeros.
  out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
  return out;
}

MinisignPublicKey MinisignPublicKey::parse(std::string_view base64_file) {
  auto lines = lines_of(decode_base64(base64_file, "the public key"));
  if (lines.size() != 2 || !starts_with(lines[0], untrusted_prefix)) {
    throw UpdateError("the public key is not a Minisign public key file (a comment line and a key line)");
  }
  auto raw = decode_base64(lines[1], "the public key's key line");
  if (raw.size() != 42) throw UpdateError("the public key's key line has the wrong length");
  if (raw[0] != 'E' || raw[1] != 'd') throw UpdateError("the public key is not an Ed25519 Minisign key");
  MinisignPublicKey key;
  std::copy_n(raw.begin() + 2, 8, key.key_id.begin());
  std::copy_n(raw.begin() + 10, 32, key.key.begin());
  return key;
}

MinisignSignature MinisignSignature::parse(std::string_view base64_file) {
  auto lines = lines_of(decode_base64(base64_file, "the signature"));
  if (lines.size() != 4 || !starts_with(lines[0], untrusted_prefix) || !starts_with(lines[2], trusted_prefix)) {
    throw UpdateError("the signature is not a Minisign signature file");
  }
  auto raw = decode_base64(lines[1], "the signature line");
  if (raw.size() != 74) throw UpdateError("the signature line has the wrong length");
  MinisignSignature signature;
  if (raw[0] == 'E' && raw[1] == 'd') {
    signature.prehashed = false;
  } else if (raw[0] == 'E' && raw[1] == 'D') {
    signature.prehashed = true;
  } else {
    throw UpdateError("the signature uses an unknown algorithm");
  }
  std::copy_n(raw.begin() + 2, 8, signature.key_id.begin());
  std::copy_n(raw.begin() + 10, 64, signature.signature.begin());
  signature.trusted_comment = lines[2].substr(trusted_prefix.size());
  auto global = decode_base64(lines[3], "the trusted comment's signature");
  if (global.size() != 64) throw UpdateError("the trusted comment's signature has the wrong length");
  std::copy(global.begin(), global.end(), signature.global_signature.begin());
  return signature;
}

void verify_signature(std::span<const std::uint8_t> bytes, const MinisignSignature& signature,
                      const MinisignPublicKey& key) {
  ensure_sodium();
  if (signature.key_id != key.key_id) {
    throw UpdateError("the package was signed with another key (key id " + key_id_text(signature.key_id) +
                      ", expected " + key_id_text(key.key_id) + ")");
  }
  bool good;
  if (signature.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes.data(), bytes.size(), nullptr, 0);
    good = crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(), key.key.data()) == 0;
  } else {
    good = crypto_sign_verify_detached(signature.signature.data(), bytes.data(), bytes.size(), key.key.data()) == 0;
  }
  if (!good) throw UpdateError("the signature does not match the package");

  std::vector<std::uint8_t> signed_comment(signature.signature.begin(), signature.signature.end());
  signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0) {
    throw UpdateError("the signature's trusted comment does not match its signature");
  }
}

std::string signed_version(const std::string& trusted_comment) {
  std::size_t start = 0;
  while (start <= trusted_comment.size()) {
    auto end = trusted_comment.find('\t', start);
    std::string_view field = std::string_view(trusted_comment).substr(start, end == std::string::npos ? std::string::npos : end - start);
    constexpr std::string_view name = "version:";
    if (field.substr(0, name.size()) == name) return std::string(field.substr(name.size()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  throw UpdateError("the signature's trusted comment has no version field");
}

void verify_package(std::span<const std::uint8_t> package, std::string_view signature_base64,
                    const MinisignPublicKey& key, std::string_view announced_version) {
  auto signature = MinisignSignature::parse(signature_base64);
  verify_signature(package, signature, key);
  auto signed_text = signed_version(signature.trusted_comment);
  auto signed_parsed = SemanticVersion::parse(signed_text);
  auto announced = SemanticVersion::parse(announced_version);
  if (!signed_parsed || !announced || !(*signed_parsed == *announced)) {
    throw UpdateError("The update was signed for version " + signed_text +
                      " but the update endpoint announced version " + std::string(announced_version) +
                      ". The endpoint response may have been tampered with to force installing a different release.");
  }
}

}  // namespace morvantile::updates
