/*
 * Computes how a rating moves a card's stability and difficulty, and how many days may pass before
 * the next review. A caller runs next_state first, which picks the formula for a first rating, a
 * same-day review, a recalled card or a forgotten one, and then gives the new stability to
 * interval_days. The weights come in as an argument and nothing is kept between calls, so the same
 * input gives the same result.
 */
#include "flashcards/fsrs.hpp"

#include <algorithm>
#include <cmath>

namespace morvantile::flashcards::fsrs {

const Parameters default_parameters = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

namespace {

// Stability must stay above zero: retrievability divides by it, and it is raised to negative
// powers below.
constexpr double min_stability = 0.001;
constexpr double one_day = 1.0;

double decay(const Parameters& w) { return -w[20]; }
double clamp_difficulty(double d) { return std::clamp(d, 1.0, 10.0); }

}  // namespace

double forgetting_factor(const Parameters& w) { return std::pow(0.9, 1.0 / decay(w)) - 1.0; }

double retrievability(const Parameters& w, double elapsed_days, double stability) {
  return std::pow(1.0 + forgetting_factor(w) * std::max(0.0, elapsed_days) / stability, decay(w));
}

// At a desired retention of 0.9 the bracket equals the forgetting factor (about 0.98 with the
// default weights), so the interval equals the stability: 2.3065 gives 2.3065 days. A higher
// retention shortens it.
double interval_days(const Parameters& w, double desired_retention, double stability) {
  const double days = stability / forgetting_factor(w) * (std::pow(desired_retention, 1.0 / decay(w)) - 1.0);
  return std::min(days, max_interval_days);
}

// Needs a rating of 1 to 4, since it indexes the weights directly.
double initial_stability(const Parameters& w, int rating) { return std::max(w[rating - 1], min_stability); }

double initial_difficulty(const Parameters& w, int rating) {
  return clamp_difficulty(w[4] - std::exp(w[5] * (rating - 1)) + 1.0);
}

double next_difficulty(const Parameters& w, double difficulty, int rating) {
  // Good (3) leaves the difficulty unmoved at this step, Again raises it and Easy lowers it; the
  // next line shrinks the step as the difficulty nears 10.
  const double delta = -w[6] * (rating - 3);
  const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
  const double target = w[4] - std::exp(w[5] * 3) + 1.0;  // D0(Easy), unclamped
  return clamp_difficulty(w[7] * target + (1.0 - w[7]) * damped);
}

double recall_stability(const Parameters& w, const MemoryState& state, double r, int rating) {
  const double hard = rating == 2 ? w[15] : 1.0;
  const double easy = rating == 4 ? w[16] : 1.0;
  const double s = state.stability;
  return s * (1.0 + std::exp(w[8]) * (11.0 - state.difficulty) * std::pow(s, -w[9]) *
                        (std::exp(w[10] * (1.0 - r)) - 1.0) * hard * easy);
}

double forget_stability(const Parameters& w, const MemoryState& state, double r) {
  const double long_term = w[11] * std::pow(state.difficulty, -w[12]) *
                           (std::pow(state.stability + 1.0, w[13]) - 1.0) * std::exp(w[14] * (1.0 - r));
  // With the default weights this caps the result at about 95% of the old stability, so forgetting
  // does not lengthen it.
  const double short_term = state.stability / std::exp(w[17] * w[18]);
  return std::min(long_term, short_term);
}

double same_day_stability(const Parameters& w, double stability, int rating) {
  double increase = std::exp(w[17] * (rating - 3 + w[18])) * std::pow(stability, -w[19]);
  if (rating >= 3) increase = std::max(increase, 1.0);
  return stability * increase;
}

MemoryState next_state(const Parameters& w, const std::optional<MemoryState>& previous, double elapsed_days,
                       int rating) {
  if (!previous) return {initial_stability(w, rating), initial_difficulty(w, rating)};
  MemoryState next;
  // The stability formulas below read the difficulty from `previous`, so the value set here does
  // not feed into them.
  next.difficulty = next_difficulty(w, previous->difficulty, rating);
  if (elapsed_days < one_day) {
    next.stability = same_day_stability(w, previous->stability, rating);
  } else {
    const double r = retrievability(w, elapsed_days, previous->stability);
    next.stability = rating == 1 ? forget_stability(w, *previous, r) : recall_stability(w, *previous, r, rating);
  }
  next.stability = std::max(next.stability, min_stability);
  return next;
}

}  // namespace morvantile::flashcards::fsrs
