// The Content-Type served for an asset, chosen by its file extension.
#pragma once

#include <string_view>

namespace morvantile::framework {

// "application/octet-stream" when the extension is unknown or missing.
std::string_view content_type_for(std::string_view key);

bool is_html(std::string_view key);

}  // namespace morvantile::framework
