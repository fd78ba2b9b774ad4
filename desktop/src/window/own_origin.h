// Which addresses belong to the application: the app-private scheme on host
// localhost, or its secure-scheme form https://{scheme}.localhost. Port,
// path, query and fragment do not matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvantile::window {

bool is_own(std::string_view url);

// The scheme of a URL in lower case, or empty when it does not parse.
std::string scheme_of(std::string_view url);

// What the page routes to for an address: its path, then "?" and the query
// when it has one, then "#" and the fragment when it has one. Empty when the
// address does not parse.
std::optional<std::string> navigate_payload(std::string_view url);

}  // namespace morvantile::window
