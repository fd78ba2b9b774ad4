// What the application is built from, assembled before GTK starts: the
// embedded asset table and the sources of the page's security policy.
#pragma once

#include <string>
#include <string_view>

#include "framework/asset_table.h"
#include "framework/content_security_policy.h"

namespace morvantile {

struct ApplicationContext {
  framework::AssetTable assets;
  framework::PolicySources policy_sources;
};

// Builds the context for the program's web origin on a thread of its own with
// an 8 MiB stack and waits for it; throws std::runtime_error with the reason
// when that fails.
ApplicationContext build_application_context(std::string_view web_origin);

}  // namespace morvantile
