// The budget of request bodies read at once: requests wait their turn instead
// of piling up, in the order they came, and a lone request always proceeds.
#include "http/body_budget.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvantile::http {
namespace {

TEST(BodyBudget, LargeBodiesTakeTurnsInTheirOrder) {
  BodyBudget budget(10);
  std::vector<std::string> proceeded;
  budget.reserve(6, [&] { proceeded.push_back("a"); });
  budget.reserve(4, [&] { proceeded.push_back("b"); });   // exactly the budget
  budget.reserve(1, [&] { proceeded.push_back("c"); });   // one over: waits
  budget.reserve(30, [&] { proceeded.push_back("d"); });  // larger than all of it
  budget.reserve(1, [&] { proceeded.push_back("e"); });   // after d, though it would fit beside c
  EXPECT_EQ(proceeded, (std::vector<std::string>{"a", "b"}));

  budget.release(6);
  EXPECT_EQ(proceeded, (std::vector<std::string>{"a", "b", "c"}));
  budget.release(4);
  budget.release(1);
  EXPECT_EQ(proceeded, (std::vector<std::string>{"a", "b", "c", "d"})) << "alone, it may use more than the budget";
  EXPECT_EQ(budget.reserved(), 30u);
  budget.release(30);
  EXPECT_EQ(proceeded, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  budget.release(1);
  EXPECT_EQ(budget.reserved(), 0u);
}

}  // namespace
}  // namespace morvantile::http
