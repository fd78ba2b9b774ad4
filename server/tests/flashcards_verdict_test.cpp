// The verdict rules, from the table of cases the review page's tests read too.
#include "flashcards/verdict.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace morvantile::flashcards {
namespace {

using nlohmann::json;

// The verdict rules are run over a JSON table read from the source tree, and the edit distance and
// answer normalisation beneath them get small cases of their own.
json verdict_cases() {
  std::ifstream in(std::string(MORVANTILE_SOURCE_DIR) + "/tests/data/flashcards/verdict-cases.json");
  return json::parse(in)["cases"];
}

const char* name_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::correct: return "correct";
    case Verdict::incorrect: return "incorrect";
    case Verdict::self_graded: return "self_graded";
  }
  return "";
}

TEST(FlashcardsVerdict, EveryCaseOfTheSharedTable) {
  const auto cases = verdict_cases();
  // An empty table would let the loop below pass without checking anything, so the test stops here
  // instead.
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases)
    EXPECT_EQ(name_of(verdict_of(c["card"], c["response"])), c["verdict"].get<std::string>()) << c["name"];
}

TEST(FlashcardsVerdict, EditDistanceCountsCodePoints) {
  struct Case {
    std::u32string a, b;
    std::size_t distance;
  };
  // Distances count insertions, deletions and substitutions of whole code points. The emoji is one
  // step although it takes several bytes in UTF-8, and swapping two neighbours costs 2.
  const std::vector<Case> cases = {{U"", U"", 0},           {U"kitten", U"sitting", 3}, {U"flaw", U"lawn", 2},
                                   {U"abc", U"", 3},        {U"😀a", U"a", 1},          {U"ab", U"ba", 2}};
  for (const auto& c : cases) EXPECT_EQ(edit_distance(c.a, c.b), c.distance);
  EXPECT_EQ(normalise_answer("  Hello \n\t World  "), "hello world");
}

}  // namespace
}  // namespace morvantile::flashcards
