#pragma once
// Ranks a poll's proposals from its ballots. Each ballot is read as a full
// order: the yes list by position, then every indifferent proposal (tied
// among themselves), then the no list from mildest to most opposed. Every
// pair of proposals at different places on a ballot is one comparison won by
// the higher one. A Bradley–Terry strength is fitted to all comparisons by a
// fixed number of minorise–maximise steps, with half a virtual win each way
// for every pair so that a proposal nobody preferred keeps a finite rating.
// The answer depends only on the counts of comparisons, never on the order
// ballots arrived in; ties are broken by the proposals' order in the poll.
#include <optional>
#include <string>
#include <vector>

namespace morvantile::feedback {

struct RankedBallot {
  std::vector<std::string> yes;          // most wanted first
  std::vector<std::string> indifferent;  // proposals left out count as indifferent
  std::vector<std::string> no;           // most opposed first
};

struct ProposalResult {
  std::string id;
  int rank = 0;                      // 1 = best
  double elo = 1500;                 // 1500 + 400 log10(strength / geometric mean of strengths)
  double win_rate = 0;               // comparisons won / comparisons made (0 when none)
  double net_score = 0;              // (yes - no) / ballots
  std::optional<double> avg_yes_rank;  // mean 1-based place in the yes lists
  int yes = 0;
  int indifferent = 0;
  int no = 0;
};

// `proposals` in the poll's order; answers the results best first.
std::vector<ProposalResult> rank_proposals(const std::vector<std::string>& proposals,
                                           const std::vector<RankedBallot>& ballots);

}  // namespace morvantile::feedback
