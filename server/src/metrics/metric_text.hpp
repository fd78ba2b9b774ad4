#pragma once
// Reading the texts of metric and unit bodies: trimmed, and bounded in code
// points, with the field error that names the bound.
#include <cstddef>
#include <optional>
#include <string>

#include "http/json_body.hpp"

namespace morvantile::metrics {

// A trimmed text of `min`..`max` code points, or nothing with a field error.
std::optional<std::string> bounded_text(http::JsonBody& body, const std::string& field, const std::string& value,
                                        std::size_t min, std::size_t max);
// A number as the messages show it: at most two decimals, no trailing zeros.
std::string number_text(double value);

}  // namespace morvantile::metrics
