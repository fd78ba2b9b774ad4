// The memory model against values worked out by hand from the published
// FSRS-6 formulas with the default parameters.
#include "flashcards/fsrs.hpp"

#include <gtest/gtest.h>

namespace morvantile::flashcards::fsrs {
namespace {

// The tests call the memory model directly, with no server or database, and compare its results
// with fixed numbers. next_state is the entry point: without an earlier state it sets the first
// stability and difficulty, and with one it picks a formula by the days elapsed. The helpers for
// retrievability, intervals and difficulty are also checked on their own, so a wrong result can be
// traced to its step.
const auto& w = default_parameters;
constexpr double tolerance = 1e-9;

TEST(FlashcardsScheduler, FirstRatingsSetStabilityAndDifficulty) {
  struct Case {
    int rating;
    double stability, difficulty;
  };
  // Difficulty is 6.4133 - e^(0.8334·(rating - 1)) + 1, held at 1 or above. For rating 1 the
  // exponential is 1, which leaves 6.4133; for rating 2 it is about 2.3011, which gives about
  // 5.1122.
  const std::vector<Case> cases = {
      {1, 0.212, 6.4133},
      {2, 1.2931, 5.112170705601055},
      {3, 2.3065, 2.118103970459015},
      {4, 8.2956, 1.0},  // 6.4133 - e^(0.8334·3) + 1 is below 1
  };
  for (const auto& c : cases) {
    const auto state = next_state(w, std::nullopt, 0, c.rating);
    EXPECT_NEAR(state.stability, c.stability, tolerance) << c.rating;
    EXPECT_NEAR(state.difficulty, c.difficulty, tolerance) << c.rating;
  }
}

TEST(FlashcardsScheduler, RetrievabilityAndIntervals) {
  EXPECT_NEAR(forgetting_factor(w), 0.9803464944134797, tolerance);
  EXPECT_NEAR(retrievability(w, 0, 5), 1.0, tolerance);
  EXPECT_NEAR(retrievability(w, 5, 5), 0.9, tolerance) << "stability is the time to 90%";
  EXPECT_NEAR(retrievability(w, 10, 2.3065), 0.7743669167614039, tolerance);
  struct Case {
    double retention, days;
  };
  for (const auto& c : std::vector<Case>{{0.9, 10.0}, {0.8, 33.159597862309816}, {0.95, 4.02558691989992}})
    EXPECT_NEAR(interval_days(w, c.retention, 10), c.days, tolerance) << c.retention;
  // Such a large stability would give an interval far beyond the cap, so the result must be
  // exactly max_interval_days.
  EXPECT_EQ(interval_days(w, 0.7, 1e9), max_interval_days);
}

TEST(FlashcardsScheduler, LaterRatingsMoveStabilityByRecallOrForgetting) {
  // First rated Good, then three days later.
  const MemoryState good{2.3065, 2.118103970459015};
  const double r = 0.8809479557659419;
  EXPECT_NEAR(retrievability(w, 3, good.stability), r, tolerance);
  struct Case {
    int rating;
    double stability, difficulty;
  };
  // From a stability of 2.3065, Again drops it to about 0.64 and the other ratings raise it, more
  // for each better rating. The difficulty for rating 2 is taken from next_difficulty, so that row
  // checks only that next_state uses the function.
  const std::vector<Case> cases = {
      {1, 0.6368506992409603, 7.394502741279718},
      {2, 9.234870781784839, next_difficulty(w, good.difficulty, 2)},
      {3, 13.826903694354572, 2.1112142357853942},
      {4, 23.883064079156675, 1.0},
  };
  for (const auto& c : cases) {
    const auto next = next_state(w, good, 3, c.rating);
    EXPECT_NEAR(next.stability, c.stability, tolerance) << c.rating;
    EXPECT_NEAR(next.difficulty, c.difficulty, tolerance) << c.rating;
  }
  // A well-known card forgotten long after: the long-term forgetting formula.
  EXPECT_NEAR(forget_stability(w, {30, 5}, retrievability(w, 40, 30)), 2.4056362485938623, tolerance);
  EXPECT_NEAR(next_difficulty(w, 5, 1), 8.341762369296838, tolerance);
}

TEST(FlashcardsScheduler, SameDayRatingsUseTheShortTermFormula) {
  const MemoryState good{2.3065, 2.118103970459015};
  // Half a day and 0.99 days both count as the same day, the second lying just under the boundary.
  // Again lowers the stability to about 0.78 and Easy raises it to about 3.95.
  EXPECT_NEAR(next_state(w, good, 0.5, 1).stability, 0.7750839828558983, tolerance);
  EXPECT_NEAR(next_state(w, good, 0.5, 3).stability, 2.3065, tolerance) << "Good never lowers stability";
  EXPECT_NEAR(next_state(w, good, 0.99, 4).stability, 3.9460540679694778, tolerance);
}

}  // namespace
}  // namespace morvantile::flashcards::fsrs
