// The update service's manifest (`latest.json`) and the release it offers
// this platform.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updates/semantic_version.h"

namespace morvantile::updates {

struct PlatformEntry {
  std::string url;
  std::string signature;
};

struct UpdateManifest {
  SemanticVersion version;
  std::string version_text;  // as announced
  std::string notes;
  std::string pub_date;
  std::optional<nlohmann::json> platforms;  // the `platforms` object as sent
  std::optional<PlatformEntry> single;      // `url` and `signature` when there is no `platforms` object
};

// Throws UpdateError describing what is wrong with the document.
UpdateManifest parse_manifest(std::string_view body);

// The entry of the first key present, in order. Throws UpdateError naming
// the keys tried and the `platforms` object when none is present or the
// entry is malformed.
PlatformEntry choose_platform(const UpdateManifest& manifest, const std::vector<std::string>& keys);

}  // namespace morvantile::updates
