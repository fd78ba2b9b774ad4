// Throwaway Minisign keys and signatures made by the real minisign tool, for
// tests of everything that checks update packages.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_files.h"

namespace morvantile::updates::testing_support {

using testing_files::read_text;
using testing_files::write_text;

inline std::string base64(std::string_view text) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string out = encoded;
  g_free(encoded);
  return out;
}

// Runs a program found on PATH; records a test failure when it fails.
inline void run_tool(const char* name, std::vector<std::string> arguments) {
  gchar* tool = g_find_program_in_path(name);
  ASSERT_NE(tool, nullptr) << name << " is not installed";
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
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << name << ": " << errors;
  g_free(errors);
}

// Key pairs `<name>.pub`/`<name>.key` in a temporary folder, removed on destruction.
class MinisignSigner {
 public:
  MinisignSigner() {
    char pattern[] = "/tmp/morvantile-minisign-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~MinisignSigner() { std::filesystem::remove_all(folder_); }

  const std::filesystem::path& folder() const { return folder_; }

  void generate(const std::string& name) {
    run_tool("minisign", {"-G", "-W", "-p", (folder_ / (name + ".pub")).string(), "-s",
                          (folder_ / (name + ".key")).string()});
  }

  // The configured form of a public key: Base64 of the key file's text.
  std::string public_key(const std::string& name) const { return base64(read_text(folder_ / (name + ".pub"))); }

  // The Base64 text of the signature file that minisign writes for `content`.
  std::string sign(const std::string& key, std::string_view content, const std::string& trusted_comment,
                   bool legacy = false) {
    auto file = folder_ / "package";
    auto signature = folder_ / "package.minisig";
    write_text(file, content);
    std::vector<std::string> arguments{"-S", "-s", (folder_ / (key + ".key")).string(), "-m", file.string(),
                                       "-x", signature.string(), "-t", trusted_comment};
    if (legacy) arguments.insert(arguments.begin() + 1, "-l");
    run_tool("minisign", arguments);
    return base64(read_text(signature));
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace morvantile::updates::testing_support
