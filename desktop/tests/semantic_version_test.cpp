#include "updates/semantic_version.h"

#include <gtest/gtest.h>

namespace morvantile::updates {
namespace {

TEST(SemanticVersion, ParsesReleasesWithOptionalLeadingV) {
  struct Case {
    const char* text;
    const char* normalised;  // nullptr: not a version
  } cases[] = {
      {"0.2.7", "0.2.7"},
      {"v0.2.8", "0.2.8"},
      {"1.0.0-rc.1+build.5", "1.0.0-rc.1+build.5"},
      {"10.20.30", "10.20.30"},
      {"1.0.0-alpha-1", "1.0.0-alpha-1"},
      {"V1.0.0", nullptr},
      {"vv1.0.0", nullptr},
      {"1.0", nullptr},
      {"1.0.0.0", nullptr},
      {"01.0.0", nullptr},
      {"1.0.0-01", nullptr},
      {"1.0.0-", nullptr},
      {"1.0.0-a..b", nullptr},
      {"1.0.0+", nullptr},
      {"1.0.0 ", nullptr},
      {"", nullptr},
      {"99999999999999999999.0.0", nullptr},
  };
  for (const auto& c : cases) {
    auto parsed = SemanticVersion::parse(c.text);
    if (c.normalised) {
      ASSERT_TRUE(parsed) << c.text;
      EXPECT_EQ(parsed->text(), c.normalised);
    } else {
      EXPECT_FALSE(parsed) << c.text;
    }
  }
}

TEST(SemanticVersion, OrdersByPrecedence) {
  // Each is older than the next.
  const char* ascending[] = {
      "0.2.6",        "0.2.7-alpha",   "0.2.7-alpha.1", "0.2.7-alpha.beta", "0.2.7-beta",
      "0.2.7-beta.2", "0.2.7-beta.11", "0.2.7-rc.1",    "0.2.7",            "0.2.8",
      "0.2.10",       "0.10.0",        "1.0.0",         "2.0.0",
  };
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    auto older = *SemanticVersion::parse(ascending[i]);
    auto newer = *SemanticVersion::parse(ascending[i + 1]);
    EXPECT_LT(older, newer) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(newer, older) << ascending[i + 1] << " > " << ascending[i];
  }
}

TEST(SemanticVersion, EqualityIgnoresTheLeadingVButNotTheBuild) {
  EXPECT_EQ(*SemanticVersion::parse("v0.2.7"), *SemanticVersion::parse("0.2.7"));
  auto a = *SemanticVersion::parse("0.2.7+a");
  auto b = *SemanticVersion::parse("0.2.7+b");
  EXPECT_TRUE((a <=> b) == 0);  // same precedence
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace morvantile::updates
