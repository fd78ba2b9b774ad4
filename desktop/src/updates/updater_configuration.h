// The updater section of the build-time configuration: endpoint, Minisign
// public key, the version to compare against, and how often to check.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace morvantile::updates {

inline constexpr std::chrono::seconds check_interval{21600};

struct UpdaterConfiguration {
  std::string endpoint;
  std::string public_key;       // Base64 of the Minisign public key file
  std::string current_version;
  std::string bundle_kind;      // deb or rpm when the build names one
  std::chrono::seconds interval = check_interval;
  std::string trusted_ca_file;  // test build only: the update service's own CA
};

// Empty when the build has no updater section (no endpoint). The test build
// also reads MORVANTILE_TEST_UPDATER_ENDPOINT, MORVANTILE_TEST_UPDATER_PUBKEY,
// MORVANTILE_TEST_UPDATER_CA and MORVANTILE_TEST_UPDATER_INTERVAL (seconds).
std::optional<UpdaterConfiguration> updater_configuration();

// Checks what the setup step relies on: an https endpoint and a readable
// Minisign key. Throws UpdateError.
void validate(const UpdaterConfiguration& configuration);

}  // namespace morvantile::updates
