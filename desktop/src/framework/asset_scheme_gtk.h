// Serves the asset table on the app-private scheme: secure, CORS-enabled,
// host localhost. Every answer is status 200 with the content type of the
// served key; HTML also carries the Content-Security-Policy.
#pragma once

#include <string>

#include "framework/asset_table.h"
#include "framework/content_security_policy.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace morvantile::framework {

struct AssetServing {
  const AssetTable* table;
  PolicySources policy_sources;
  std::string nonce;
};

// `serving` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetServing& serving);

}  // namespace morvantile::framework
