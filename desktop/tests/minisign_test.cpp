// Signatures made by the real minisign tool with throwaway keys.
#include "updates/minisign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minisign_signer.h"
#include "updates/update_error.h"

namespace morvantile::updates {
namespace {

using namespace testing_support;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

class MinisignTool : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    signer = new MinisignSigner();
    signer->generate("a");
    signer->generate("b");
  }
  static void TearDownTestSuite() { delete signer; }

  static MinisignPublicKey key(const char* name) { return MinisignPublicKey::parse(signer->public_key(name)); }

  static std::string sign(const char* key_name, const std::string& trusted_comment, bool legacy = false) {
    return signer->sign(key_name, package, trusted_comment, legacy);
  }

  static std::string error_of(std::string_view package_text, const std::string& signature, const char* key_name,
                              std::string_view announced) {
    try {
      verify_package(bytes_of(package_text), signature, key(key_name), announced);
    } catch (const UpdateError& error) {
      return error.what();
    }
    return "";
  }

  static inline MinisignSigner* signer = nullptr;
  static inline const std::string package = "#!/bin/sh\necho the new release\n";
};

TEST_F(MinisignTool, VerifiesPackagesAndTheSignedVersion) {
  const std::string tampering =
      "The update was signed for version 0.2.6 but the update endpoint announced version 0.2.8. The endpoint "
      "response may have been tampered with to force installing a different release.";
  struct Case {
    const char* name;
    std::string trusted_comment;
    bool legacy;
    const char* key;
    std::string package;
    const char* announced;
    std::string error;  // empty: verified
  } cases[] = {
      {"prehashed", "timestamp:1766000000\tfile:package.AppImage\tversion:0.2.8", false, "a", package, "0.2.8", ""},
      {"legacy", "version:0.2.8", true, "a", package, "0.2.8", ""},
      {"leading v on either side", "file:x\tversion:v0.2.8", false, "a", package, "v0.2.8", ""},
      {"wrong key", "version:0.2.8", false, "b", package, "0.2.8", "the package was signed with another key"},
      {"tampered bytes", "version:0.2.8", false, "a", package + " ", "0.2.8", "the signature does not match the package"},
      {"tampered bytes, legacy", "version:0.2.8", true, "a", "#", "0.2.8", "the signature does not match the package"},
      {"another version", "file:x\tversion:0.2.6", false, "a", package, "0.2.8", tampering},
      {"missing version field", "timestamp:1766000000\tfile:package.AppImage", false, "a", package, "0.2.8",
       "the signature's trusted comment has no version field"},
      {"version only as text inside another field", "file:version:0.2.8", false, "a", package, "0.2.8",
       "no version field"},
  };
  for (const auto& c : cases) {
    auto signature = sign("a", c.trusted_comment, c.legacy);
    auto text = error_of(c.package, signature, c.key, c.announced);
    if (c.error.empty()) {
      EXPECT_EQ(text, "") << c.name;
    } else {
      EXPECT_NE(text.find(c.error), std::string::npos) << c.name << ": " << text;
    }
  }
}

TEST_F(MinisignTool, ReadsThePrehashedFlagAndKeyId) {
  auto signature = MinisignSignature::parse(sign("a", "version:0.2.8"));
  EXPECT_TRUE(signature.prehashed);
  EXPECT_EQ(signature.key_id, key("a").key_id);
  EXPECT_FALSE(MinisignSignature::parse(sign("a", "version:0.2.8", true)).prehashed);
  // The key id in the public key file's comment is minisign's spelling of it.
  EXPECT_NE(read_text(signer->folder() / "a.pub").find(key_id_text(key("a").key_id)), std::string::npos);
}

TEST(MinisignKeyId, IsSpelledAsMinisignPrintsIt) {
  struct Case {
    KeyId id;
    const char* text;
  } cases[] = {
      {{0xF9, 0x46, 0xD0, 0x27, 0xDA, 0x01, 0x46, 0xB8}, "B84601DA27D046F9"},
      {{0xF9, 0x46, 0xD0, 0x27, 0xDA, 0x01, 0x46, 0x08}, "84601DA27D046F9"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_id_text(c.id), c.text);
}

TEST_F(MinisignTool, RefusesAnEditedTrustedComment) {
  sign("a", "version:0.2.6");
  auto file = read_text(signer->folder() / "package.minisig");
  auto at = file.find("version:0.2.6");
  ASSERT_NE(at, std::string::npos);
  file.replace(at, 13, "version:0.2.8");
  auto text = error_of(package, base64(file), "a", "0.2.8");
  EXPECT_NE(text.find("the signature's trusted comment does not match its signature"), std::string::npos) << text;
}

TEST(Minisign, RefusesMalformedKeysAndSignatures) {
  const std::string key_file =
      "untrusted comment: minisign public key 0123456789ABCDEF\nRWTv7yCrsJe7xe/vIKuwl7vF7+8gq7CXu8Xv7yCrsJe7xe/vIKuwl7vF\n";
  struct Case {
    const char* name;
    std::string text;
    bool is_key;
    const char* error;
  } cases[] = {
      {"key not base64", "not base64!", true, "not valid Base64"},
      {"key without comment", base64("RWTv7yCrsJe7xe/vIKuwl7vF7+8gq7CXu8Xv7yCrsJe7xe/vIKuwl7vF\n"), true,
       "not a Minisign public key file"},
      {"key line too short", base64("untrusted comment: k\nRWQAAAAA\n"), true, "wrong length"},
      {"signature of three lines", base64("untrusted comment: s\nAAAA\ntrusted comment: x\n"), false,
       "not a Minisign signature file"},
      {"signature line too short", base64("untrusted comment: s\nRUQAAAAA\ntrusted comment: x\nAAAA\n"), false,
       "wrong length"},
  };
  for (const auto& c : cases) {
    std::string text;
    try {
      if (c.is_key) {
        MinisignPublicKey::parse(c.text);
      } else {
        MinisignSignature::parse(c.text);
      }
    } catch (const UpdateError& error) {
      text = error.what();
    }
    EXPECT_NE(text.find(c.error), std::string::npos) << c.name << ": " << text;
  }
  EXPECT_NO_THROW(MinisignPublicKey::parse(base64(key_file)));
}

}  // namespace
}  // namespace morvantile::updates
