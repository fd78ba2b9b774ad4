// The ranking of poll proposals from ballots, on hand-made ballots.
#include "feedback/poll_ranking.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvantile::feedback {
namespace {

std::vector<std::string> order_of(const std::vector<ProposalResult>& results) {
  std::vector<std::string> ids;
  for (const auto& result : results) ids.push_back(result.id);
  return ids;
}

// The search result is used without a check for the end, so the id must be among the ranked
// proposals. The reference points into results, which has to outlive it.
const ProposalResult& result_of(const std::vector<ProposalResult>& results, const std::string& id) {
  return *std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.id == id; });
}

TEST(PollRanking, RanksByEveryBallotsOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> proposals;
    // A ballot's three lists are yes, indifferent and no, in that order.
    std::vector<RankedBallot> ballots;
    std::vector<std::string> expected;
  };
  // In the first case b is a yes on all three ballots, and a stands above c on two of them and
  // below it on one, which gives b, a, c. In a no list the first entry is the worst, so {"c", "b"}
  // ranks b above c.
  const std::vector<Case> cases = {
      {"a clear winner", {"a", "b", "c"},
       {{{"b", "a"}, {}, {"c"}}, {{"b"}, {"a"}, {"c"}}, {{"b", "c"}, {"a"}, {}}},
       {"b", "a", "c"}},
      {"order within yes counts", {"a", "b"}, {{{"b", "a"}, {}, {}}, {{"b", "a"}, {}, {}}}, {"b", "a"}},
      {"the no list is most opposed first", {"a", "b", "c"}, {{{}, {"a"}, {"c", "b"}}}, {"a", "b", "c"}},
      {"proposals left out are indifferent", {"a", "b", "c"}, {{{"c"}, {}, {"a"}}}, {"c", "b", "a"}},
      {"a tie goes by the poll's order", {"x", "y", "z"}, {{{"y"}, {}, {"z"}}, {{"x"}, {}, {"z"}}}, {"x", "y", "z"}},
      {"a tie with the order given the other way", {"y", "x", "z"}, {{{"y"}, {}, {"z"}}, {{"x"}, {}, {"z"}}},
       {"y", "x", "z"}},
      {"no ballots keep the poll's order", {"a", "b"}, {}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    auto results = rank_proposals(c.proposals, c.ballots);
    EXPECT_EQ(order_of(results), c.expected) << c.name;
    // Ranks run from 1 without gaps or shared places, also when proposals tie.
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].rank, static_cast<int>(i + 1)) << c.name;
  }
}

TEST(PollRanking, BallotOrderDoesNotMatter) {
  const std::vector<std::string> proposals = {"a", "b", "c", "d"};
  std::vector<RankedBallot> ballots = {{{"a", "b"}, {"c"}, {"d"}},
                                       {{"b"}, {"a", "d"}, {"c"}},
                                       {{"c", "a"}, {"b"}, {"d"}},
                                       {{}, {"a", "b", "c"}, {"d"}},
                                       {{"d"}, {"b"}, {"c", "a"}}};
  const auto first = rank_proposals(proposals, ballots);
  // next_permutation visits every order only when it starts from the sorted one, and both calls
  // must use the same comparison. Three ballots share the no list {"d"} and count as equal, so the
  // loop walks 5!/3! = 20 orders.
  std::sort(ballots.begin(), ballots.end(), [](const auto& x, const auto& y) { return x.no < y.no; });
  do {
    const auto again = rank_proposals(proposals, ballots);
    ASSERT_EQ(order_of(again), order_of(first));
    // The comparison allows for a few units of rounding, as summing in another order may change
    // the last digits.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_DOUBLE_EQ(again[i].elo, first[i].elo);
  } while (std::next_permutation(ballots.begin(), ballots.end(),
                                 [](const auto& x, const auto& y) { return x.no < y.no; }));
}

TEST(PollRanking, FiguresOfEachProposal) {
  // The third ballot is indifferent to everything. It adds no win or loss but still counts in the
  // divisor of the net score, so a gets (1 - 0) / 3 and c gets (0 - 2) / 3.
  const auto results =
      rank_proposals({"a", "b", "c"}, {{{"a", "b"}, {}, {"c"}}, {{"b"}, {"a"}, {"c"}}, {{}, {"a", "b", "c"}, {}}});
  const auto& a = result_of(results, "a");
  EXPECT_EQ(a.yes, 1);
  EXPECT_EQ(a.indifferent, 2);
  EXPECT_EQ(a.no, 0);
  EXPECT_DOUBLE_EQ(*a.avg_yes_rank, 1.0);
  EXPECT_DOUBLE_EQ(a.net_score, 1.0 / 3);
  // a beat b once and c twice, and lost to b once.
  EXPECT_DOUBLE_EQ(a.win_rate, 3.0 / 4);
  const auto& b = result_of(results, "b");
  // b is second in one yes list and first in another: (2 + 1) / 2.
  EXPECT_DOUBLE_EQ(*b.avg_yes_rank, 1.5);
  const auto& c = result_of(results, "c");
  // Without a yes there is no average rank, so the value is empty and not zero.
  EXPECT_FALSE(c.avg_yes_rank.has_value());
  EXPECT_DOUBLE_EQ(c.net_score, -2.0 / 3);
  EXPECT_DOUBLE_EQ(c.win_rate, 0);
  EXPECT_LT(c.elo, 1500);
  EXPECT_GT(results[0].elo, 1500);
  double log_sum = 0;
  for (const auto& r : results) log_sum += r.elo - 1500;
  EXPECT_NEAR(log_sum, 0, 1e-6) << "1500 is the average";
}

}  // namespace
}  // namespace morvantile::feedback
