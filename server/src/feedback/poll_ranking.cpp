/*
 * Turns ballots into a ranked list of proposals, working on indexes into the poll's own order.
 * places_on lays one ballot out as a place per proposal; rank_proposals compares those places to
 * fill a matrix of pairwise wins, fits strengths to the matrix, derives the scores and sorts by
 * them. No state is kept between calls.
 */
#include "feedback/poll_ranking.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace morvantile::feedback {

namespace {

constexpr int fitting_steps = 500;
constexpr double virtual_win = 0.5;

// Places on one ballot, lower is better; proposals not named are indifferent.
std::vector<int> places_on(const RankedBallot& ballot, const std::map<std::string, std::size_t>& index,
                           std::size_t count) {
  // With yes [A, B], no [C, D] and E left out, A gets 0, B 1, E 2, D 3 and C 4. The first mention
  // of an id wins, so one that stands in both lists keeps its yes place; ids outside the poll are
  // skipped.
  const int indifferent_place = static_cast<int>(ballot.yes.size());
  std::vector<int> places(count, -1);
  auto place = [&](const std::string& id, int value) {
    auto found = index.find(id);
    if (found != index.end() && places[found->second] < 0) places[found->second] = value;
  };
  for (std::size_t i = 0; i < ballot.yes.size(); ++i) place(ballot.yes[i], static_cast<int>(i));
  // The no list is most opposed first: its first entry is the last place.
  const int after_indifferent = indifferent_place + 1;
  for (std::size_t i = 0; i < ballot.no.size(); ++i)
    place(ballot.no[i], after_indifferent + static_cast<int>(ballot.no.size() - 1 - i));
  for (auto& value : places)
    if (value < 0) value = indifferent_place;
  return places;
}

// Rounded so that values equal in exact arithmetic compare equal.
double settled(double value) { return std::round(value * 1e9) / 1e9; }

}  // namespace

std::vector<ProposalResult> rank_proposals(const std::vector<std::string>& proposals,
                                           const std::vector<RankedBallot>& ballots) {
  const std::size_t n = proposals.size();
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) index.emplace(proposals[i], i);

  std::vector<ProposalResult> results(n);
  std::vector<std::vector<double>> wins(n, std::vector<double>(n, 0));  // wins[i][j]: i above j
  std::vector<double> yes_place_sum(n, 0);
  for (std::size_t i = 0; i < n; ++i) results[i].id = proposals[i];

  for (const auto& ballot : ballots) {
    const auto places = places_on(ballot, index, n);
    // The sets follow the same rule as the places: yes goes before no, and a repeated id counts
    // once. So yes, indifferent and no add up to the number of ballots for each proposal.
    std::set<std::size_t> in_yes, in_no;
    for (std::size_t i = 0; i < ballot.yes.size(); ++i)
      if (auto found = index.find(ballot.yes[i]); found != index.end() && in_yes.insert(found->second).second)
        yes_place_sum[found->second] += static_cast<double>(places[found->second] + 1);
    for (const auto& id : ballot.no)
      if (auto found = index.find(id); found != index.end() && !in_yes.count(found->second)) in_no.insert(found->second);
    for (std::size_t i = 0; i < n; ++i) {
      if (in_yes.count(i)) ++results[i].yes;
      else if (in_no.count(i)) ++results[i].no;
      else ++results[i].indifferent;
      for (std::size_t j = 0; j < n; ++j)
        if (places[i] < places[j]) wins[i][j] += 1;
    }
  }

  // Bradley–Terry by minorise–maximise steps (Hunter 2004), from equal strengths.
  std::vector<double> strength(n, 1.0);
  // A single proposal has no pair, and won / weight would be 0 / 0; the loop is skipped, its
  // strength stays 1 and its rating 1500.
  for (int step = 0; step < fitting_steps && n > 1; ++step) {
    // Filled from the old strengths alone, so the order of the proposals does not affect a step.
    std::vector<double> next(n);
    for (std::size_t i = 0; i < n; ++i) {
      double won = 0, weight = 0;
      for (std::size_t j = 0; j < n; ++j) {
        if (i == j) continue;
        // With two proposals and A above B on three ballots, the wins become 3.5 and 0.5 and the
        // ratings about 1669 and 1331. The added half keeps won above 0, which the logarithm below
        // needs.
        won += wins[i][j] + virtual_win;
        weight += (wins[i][j] + wins[j][i] + 2 * virtual_win) / (strength[i] + strength[j]);
      }
      next[i] = won / weight;
    }
    double log_mean = 0;
    for (double value : next) log_mean += std::log(value);
    const double mean = std::exp(log_mean / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) strength[i] = next[i] / mean;
  }

  const double voters = static_cast<double>(ballots.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto& result = results[i];
    double won = 0, made = 0;
    for (std::size_t j = 0; j < n; ++j) {
      won += wins[i][j];
      made += wins[i][j] + wins[j][i];
    }
    result.elo = 1500 + 400 * std::log10(strength[i]);
    result.win_rate = made > 0 ? won / made : 0;
    result.net_score = voters > 0 ? (result.yes - result.no) / voters : 0;
    if (result.yes > 0) result.avg_yes_rank = yes_place_sum[i] / result.yes;
  }

  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto& x = results[a];
    const auto& y = results[b];
    // Rounding before comparing keeps the order consistent. A tolerance between raw values could
    // call x equal to y and y equal to z but not x equal to z, which sorting does not allow.
    if (settled(x.elo) != settled(y.elo)) return settled(x.elo) > settled(y.elo);
    if (settled(x.win_rate) != settled(y.win_rate)) return settled(x.win_rate) > settled(y.win_rate);
    if (settled(x.net_score) != settled(y.net_score)) return settled(x.net_score) > settled(y.net_score);
    return a < b;  // the poll's own order
  });
  std::vector<ProposalResult> ranked;
  for (std::size_t k = 0; k < n; ++k) {
    ranked.push_back(results[order[k]]);
    ranked.back().rank = static_cast<int>(k + 1);
  }
  return ranked;
}

}  // namespace morvantile::feedback
