#pragma once
// A colour member of a JSON body: "#" and six hex digits, kept in lower case.
#include "http/json_body.hpp"

#include <optional>
#include <string>

namespace morvantile::http {

// Absent (or wrong, with a field error recorded) answers nothing; null answers
// an empty colour, which clears it; else the colour in lower case.
std::optional<std::optional<std::string>> read_colour(JsonBody& body, const std::string& field);

}  // namespace morvantile::http
