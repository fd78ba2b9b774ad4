/*
 * Trims and measures typed text for the route handlers, putting any error on the request body, and
 * prints numbers for their messages.
 */
#include "metrics/metric_text.hpp"

#include <cstdio>

#include "text/unicode_text.hpp"

namespace morvantile::metrics {

std::optional<std::string> bounded_text(http::JsonBody& body, const std::string& field, const std::string& value,
                                        std::size_t min, std::size_t max) {
  // Trimmed before measuring, so spaces alone fail a minimum of 1 and outer spaces do not count
  // towards the maximum.
  auto text = text::trim_white_space(value);
  const auto length = text::code_points(text);
  if (length < min) {
    body.fail(field, "required", "This field is required.");
    return std::nullopt;
  }
  if (length > max) {
    body.fail(field, "too_long", "At most " + std::to_string(max) + " characters.");
    return std::nullopt;
  }
  return text;
}

std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

}  // namespace morvantile::metrics
