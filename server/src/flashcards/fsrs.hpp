#pragma once
// The memory model that schedules flashcards: FSRS-6 (Free Spaced Repetition
// Scheduler) with its published default parameters. A card's memory state is
// its stability S (days until recall falls to 90%) and difficulty D (1 to 10);
// retrievability R is the chance of recall after t days. A rating moves the
// state, and the next review is due when R is expected to fall to the
// desired retention (0.9 unless the account chose another).
//
//   R(t, S)  = (1 + F·t/S)^-w20, with F = 0.9^(-1/w20) - 1
//   I(r, S)  = S/F · (r^(-1/w20) - 1)                 days until R = r
//   S0(G)    = w[G-1]                                  first rating G (1..4)
//   D0(G)    = w4 - e^(w5·(G-1)) + 1
//   D'       = w7·D0(4) + (1-w7)·(D + -w6·(G-3)·(10-D)/9)
//   recalled:  S' = S·(1 + e^w8·(11-D)·S^-w9·(e^(w10·(1-R)) - 1)·(w15 if Hard)·(w16 if Easy))
//   forgotten: S' = min(w11·D^-w12·((S+1)^w13 - 1)·e^(w14·(1-R)), S / e^(w17·w18))
//   same day:  S' = S·e^(w17·(G-3+w18))·S^-w19, never below S for Good and Easy
//
// A review less than a day after the previous one counts as the same day.
// Intervals are kept in fractional days, so a forgotten card comes back
// within hours rather than tomorrow.
#include <array>
#include <optional>

namespace morvantile::flashcards::fsrs {

inline constexpr const char* algorithm_name = "fsrs-6";
inline constexpr double default_desired_retention = 0.9;
inline constexpr double min_desired_retention = 0.7;
inline constexpr double max_desired_retention = 0.99;
inline constexpr double max_interval_days = 36500;

using Parameters = std::array<double, 21>;
extern const Parameters default_parameters;

struct MemoryState {
  double stability = 0;
  double difficulty = 0;
};

double forgetting_factor(const Parameters& w);
double retrievability(const Parameters& w, double elapsed_days, double stability);
double interval_days(const Parameters& w, double desired_retention, double stability);
double initial_stability(const Parameters& w, int rating);
double initial_difficulty(const Parameters& w, int rating);
double next_difficulty(const Parameters& w, double difficulty, int rating);
double recall_stability(const Parameters& w, const MemoryState& state, double retrievability, int rating);
double forget_stability(const Parameters& w, const MemoryState& state, double retrievability);
double same_day_stability(const Parameters& w, double stability, int rating);

// The state after a rating (1 Again .. 4 Easy): `previous` is empty for a card
// never rated before; `elapsed_days` is the time since its last rating.
MemoryState next_state(const Parameters& w, const std::optional<MemoryState>& previous, double elapsed_days,
                       int rating);

}  // namespace morvantile::flashcards::fsrs
