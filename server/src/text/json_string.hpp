#pragma once
// Writes a string as JSON text straight onto an answer being built, escaped
// byte for byte as nlohmann::json's dump() escapes it. Large answers written
// as text (the tree snapshot) use it instead of making a json value per string.
#include <string>
#include <string_view>

namespace morvantile::text {

// Appends `text` in double quotes. Text that is not well-formed UTF-8 throws
// nlohmann::json::type_error, as dump() does, and leaves `out` as it was.
void append_json_string(std::string& out, std::string_view text);

}  // namespace morvantile::text
