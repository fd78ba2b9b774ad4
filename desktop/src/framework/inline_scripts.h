// Finds the inline scripts of an HTML document (script elements without a
// src attribute) and their Content-Security-Policy hash sources.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvantile::framework {

// The text of each inline script, exactly as written between the tags.
std::vector<std::string_view> inline_scripts(std::string_view html);

// "sha256-<base64 digest>" of a script text.
std::string script_hash(std::string_view script);

}  // namespace morvantile::framework
