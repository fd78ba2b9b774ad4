// Semantic versions (MAJOR.MINOR.PATCH with optional pre-release and build
// parts), as releases announce them; a leading `v` is accepted.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::updates {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::string build;                     // ignored by precedence

  // Empty when `text` is not a semantic version.
  static std::optional<SemanticVersion> parse(std::string_view text);

  std::string text() const;

  // Precedence: numbers first, then a version with a pre-release comes before
  // the same version without one, identifiers compared one by one.
  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  // Same precedence and the same build part.
  bool operator==(const SemanticVersion& other) const;
};

}  // namespace morvantile::updates
