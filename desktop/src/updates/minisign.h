// Minisign signatures of update packages (Ed25519; the prehashed form signs
// the BLAKE2b-512 hash of the file). Keys and signatures travel as the
// Base64 encoding of the text of their Minisign files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvantile::updates {

using KeyId = std::array<std::uint8_t, 8>;

// Minisign's own spelling of a key id: the little-endian number in hex, without leading zeros.
std::string key_id_text(const KeyId& id);

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};

  // Throws UpdateError when the text is not a Minisign public key.
  static MinisignPublicKey parse(std::string_view base64_file);
};

struct MinisignSignature {
  bool prehashed = false;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};

  // Throws UpdateError when the text is not a Minisign signature.
  static MinisignSignature parse(std::string_view base64_file);
};

// Checks the key id, the signature over the bytes and the global signature
// over the signature and trusted comment. Throws UpdateError on any mismatch.
void verify_signature(std::span<const std::uint8_t> bytes, const MinisignSignature& signature,
                      const MinisignPublicKey& key);

// The value of the trusted comment's `version:` field (fields are separated
// by tabs); throws UpdateError when there is none.
std::string signed_version(const std::string& trusted_comment);

// A package as the update service offers it: verified against the key, and
// signed for the version that the manifest announces.
void verify_package(std::span<const std::uint8_t> package, std::string_view signature_base64,
                    const MinisignPublicKey& key, std::string_view announced_version);

}  // namespace morvantile::updates
