// Signatures made by the real minisign tool with throwaway keys.
#include "updates/minisign.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "updates/update_error.h"

namespace morvantile::updates {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string base64(std::string_view text) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string out = encoded;
  g_free(encoded);
  return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

class MinisignTool : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/morvantile-minisign-XXXXXX";
    folder = mkdtemp(pattern);
    write_text(folder / "package.AppImage", package);
    run({"-G", "-W", "-p", (folder / "a.pub").string(), "-s", (folder / "a.key").string()});
    run({"-G", "-W", "-p", (folder / "b.pub").string(), "-s", (folder / "b.key").string()});
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }

  static void run(std::vector<std::string> arguments) {
    gchar* tool = g_find_program_in_path("minisign");
    ASSERT_NE(tool, nullptr) << "the minisign tool is not installed (Debian package minisign)";
    std::vector<gchar*> argv{tool};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    gint status = 0;
    gchar* errors = nullptr;
    GError* error = nullptr;
    gboolean spawned = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                                    nullptr, &errors, &status, &error);
    g_free(tool);
    ASSERT_TRUE(spawned) << error->message;
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << errors;
    g_free(errors);
  }

  static MinisignPublicKey key(const char* name) { return MinisignPublicKey::parse(base64(read_text(folder / name))); }

  // The Base64 text of the signature file that minisign writes.
  static std::string sign(const char* key_name, const std::string& trusted_comment, bool legacy = false) {
    auto signature = folder / "package.AppImage.minisig";
    std::vector<std::string> arguments{"-S", "-s", (folder / key_name).string(), "-m",
                                       (folder / "package.AppImage").string(), "-x", signature.string(),
                                       "-t", trusted_comment};
    if (legacy) arguments.insert(arguments.begin() + 1, "-l");
    run(arguments);
    return base64(read_text(signature));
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

  static inline fs::path folder;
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
      {"prehashed", "timestamp:1766000000\tfile:package.AppImage\tversion:0.2.8", false, "a.pub", package, "0.2.8", ""},
      {"legacy", "version:0.2.8", true, "a.pub", package, "0.2.8", ""},
      {"leading v on either side", "file:x\tversion:v0.2.8", false, "a.pub", package, "v0.2.8", ""},
      {"wrong key", "version:0.2.8", false, "b.pub", package, "0.2.8", "the package was signed with another key"},
      {"tampered bytes", "version:0.2.8", false, "a.pub", package + " ", "0.2.8", "the signature does not match the package"},
      {"tampered bytes, legacy", "version:0.2.8", true, "a.pub", "#", "0.2.8", "the signature does not match the package"},
      {"another version", "file:x\tversion:0.2.6", false, "a.pub", package, "0.2.8", tampering},
      {"missing version field", "timestamp:1766000000\tfile:package.AppImage", false, "a.pub", package, "0.2.8",
       "the signature's trusted comment has no version field"},
      {"version only as text inside another field", "file:version:0.2.8", false, "a.pub", package, "0.2.8",
       "no version field"},
  };
  for (const auto& c : cases) {
    auto signature = sign("a.key", c.trusted_comment, c.legacy);
    auto text = error_of(c.package, signature, c.key, c.announced);
    if (c.error.empty()) {
      EXPECT_EQ(text, "") << c.name;
    } else {
      EXPECT_NE(text.find(c.error), std::string::npos) << c.name << ": " << text;
    }
  }
}

TEST_F(MinisignTool, ReadsThePrehashedFlagAndKeyId) {
  auto signature = MinisignSignature::parse(sign("a.key", "version:0.2.8"));
  EXPECT_TRUE(signature.prehashed);
  EXPECT_EQ(signature.key_id, key("a.pub").key_id);
  EXPECT_FALSE(MinisignSignature::parse(sign("a.key", "version:0.2.8", true)).prehashed);
  // The key id in the public key file's comment is minisign's spelling of it.
  EXPECT_NE(read_text(folder / "a.pub").find(key_id_text(key("a.pub").key_id)), std::string::npos);
}

TEST_F(MinisignTool, RefusesAnEditedTrustedComment) {
  sign("a.key", "version:0.2.6");
  auto file = read_text(folder / "package.AppImage.minisig");
  auto at = file.find("version:0.2.6");
  ASSERT_NE(at, std::string::npos);
  file.replace(at, 13, "version:0.2.8");
  auto text = error_of(package, base64(file), "a.pub", "0.2.8");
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
