#include "updates/updater_configuration.h"

#include <cstdlib>

#include "product_configuration.h"
#include "updates/endpoint_address.h"
#include "updates/installation.h"
#include "updates/minisign.h"
#include "updates/update_error.h"

#ifndef MORVANTILE_BUNDLE_TYPE
#define MORVANTILE_BUNDLE_TYPE ""
#endif

namespace morvantile::updates {

std::optional<UpdaterConfiguration> updater_configuration() {
  UpdaterConfiguration configuration{
      .endpoint = std::string(config::updater_endpoint),
      .public_key = std::string(config::updater_public_key),
      .current_version = std::string(config::version),
      .bundle_kind = MORVANTILE_BUNDLE_TYPE,
      .interval = check_interval,
      .trusted_ca_file = {},
  };
#ifdef MORVANTILE_AUTOMATION
  // Test build only: a local update service with its own CA, and a short wait.
  if (const char* endpoint = std::getenv("MORVANTILE_TEST_UPDATER_ENDPOINT")) configuration.endpoint = endpoint;
  if (const char* key = std::getenv("MORVANTILE_TEST_UPDATER_PUBKEY")) configuration.public_key = key;
  if (const char* ca = std::getenv("MORVANTILE_TEST_UPDATER_CA")) configuration.trusted_ca_file = ca;
  if (const char* seconds = std::getenv("MORVANTILE_TEST_UPDATER_INTERVAL")) {
    configuration.interval = std::chrono::seconds(std::strtoll(seconds, nullptr, 10));
  }
#endif
  if (configuration.endpoint.empty()) return std::nullopt;
  return configuration;
}

void validate(const UpdaterConfiguration& configuration) {
  // Placeholders are filled before each request; check an address as it will be sent.
  auto sample = fill_endpoint(configuration.endpoint, {configuration.current_version, target_os, target_arch(), "appimage"});
  if (!is_https_address(sample)) {
    throw UpdateError("the update endpoint " + configuration.endpoint + " is not an https address");
  }
  try {
    MinisignPublicKey::parse(configuration.public_key);
  } catch (const UpdateError& error) {
    throw error.because("the updater's public key can't be used");
  }
}

}  // namespace morvantile::updates
