#pragma once
// Instants are stored and sent as ISO 8601 UTC text with milliseconds,
// "2026-12-18T09:43:11.123Z": the same on both engines, and sorting as text
// sorts by time.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::store {

using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

Instant now();
std::string format_instant(Instant instant);
std::string now_text();  // format_instant(now())
// Accepts the stored form and any ISO 8601 instant with a `Z` or offset.
std::optional<Instant> parse_instant(std::string_view text);

}  // namespace morvantile::store
