#pragma once
// Reading the note members of a create or save body, with field errors.
#include "http/json_body.hpp"

#include <optional>
#include <string>
#include <vector>

namespace morvantile::notes {

std::optional<std::string> read_title(http::JsonBody& body);
std::optional<std::string> read_body(http::JsonBody& body);
// Tags are normalised: white space around them, leading `#` and `@` removed,
// lower case; repeats dropped.
std::optional<std::vector<std::string>> read_tags(http::JsonBody& body);
std::optional<std::vector<std::string>> read_aliases(http::JsonBody& body);
// A tag name typed by a person, normalised; nothing (and a field error on
// `field`) when it is not a valid name.
std::optional<std::string> normalize_tag(http::JsonBody& body, const std::string& field, const std::string& typed);
// `folderId` or `parentId`: absent or null is the top level. Sets `present`.
std::optional<std::string> read_folder_reference(http::JsonBody& body, const std::string& field, bool& present);

}  // namespace morvantile::notes
