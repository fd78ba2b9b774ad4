#include "updates/update_check.h"

#include <cstdlib>

#include "platform/log.h"
#include "product_configuration.h"
#include "updates/endpoint_address.h"
#include "updates/https_client.h"
#include "updates/installation.h"
#include "updates/minisign.h"
#include "updates/update_error.h"
#include "updates/update_manifest.h"

namespace morvantile::updates {

namespace {

constexpr std::string_view log_target = "updater";
const char* const no_valid_release = "Could not fetch a valid release JSON from the remote";

bool successful(unsigned status) { return status >= 200 && status <= 299; }

}  // namespace

std::optional<DownloadedUpdate> check_for_update(const UpdaterConfiguration& configuration,
                                                 GCancellable* cancellable) {
  auto installation = detect_installation(std::getenv("APPIMAGE"), configuration.bundle_kind);
  auto key = MinisignPublicKey::parse(configuration.public_key);
  auto current = SemanticVersion::parse(configuration.current_version);
  if (!current) throw UpdateError("this program's version " + configuration.current_version + " is not a semantic version");
  HttpsClient client(std::string(config::product_name) + "/" + configuration.current_version + " (updater)",
                     configuration.trusted_ca_file, cancellable);

  auto endpoint = fill_endpoint(configuration.endpoint, {configuration.current_version, target_os, target_arch(),
                                                         bundle_kind_name(installation.kind)});
  auto answer = client.get(endpoint, "application/json");
  if (answer.status == 204) {
    platform::log(log_target, platform::LogLevel::debug, "update endpoint returned 204 No Content");
    return std::nullopt;
  }
  if (!successful(answer.status)) {
    platform::log(log_target, platform::LogLevel::error, "update endpoint did not respond with a successful status code");
    throw UpdateError(no_valid_release);
  }
  UpdateManifest manifest;
  try {
    manifest = parse_manifest(std::string_view(reinterpret_cast<const char*>(answer.body.data()), answer.body.size()));
  } catch (const UpdateError& error) {
    platform::log(log_target, platform::LogLevel::error, std::string("failed to deserialize update response: ") + error.what());
    throw UpdateError(no_valid_release);
  }
  if (!(manifest.version > *current)) return std::nullopt;

  auto entry = choose_platform(manifest, platform_keys(installation.kind));
  auto download = client.get(entry.url, "application/octet-stream");
  if (!successful(download.status)) {
    throw UpdateError("Download request failed with status: " + std::to_string(download.status) +
                      (download.reason.empty() ? "" : " " + download.reason));
  }
  verify_package(download.body, entry.signature, key, manifest.version_text);
  return DownloadedUpdate{
      .version = manifest.version_text,
      .notes = manifest.notes,
      .published = manifest.pub_date,
      .url = entry.url,
      .signature = entry.signature,
      .package = std::move(download.body),
  };
}

}  // namespace morvantile::updates
