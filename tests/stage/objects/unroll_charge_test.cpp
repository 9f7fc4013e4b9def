// The charge of what a list's loops added follows its holder: a copy
// counts again, a move hands the count on, an end gives it back.
#include "stage/objects/unroll_charge.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(UnrollCharge, CountsWhileHeldAndAgainForEveryCopy) {
  const auto pTally = std::make_shared<int64_t>(0);
  {
    cUnrollCharge a(pTally, 5);
    EXPECT_EQ(*pTally, 5);
    cUnrollCharge b(a);
    EXPECT_EQ(*pTally, 10);
    cUnrollCharge c(std::move(a));
    EXPECT_EQ(*pTally, 10);
    EXPECT_EQ(a.Cmds(), 0);
    EXPECT_EQ(c.Cmds(), 5);
    b = c;
    EXPECT_EQ(*pTally, 10);
    c = cUnrollCharge();
    EXPECT_EQ(*pTally, 5);
    std::vector<cUnrollCharge> holders(3, b);
    EXPECT_EQ(*pTally, 20);
    holders.erase(holders.begin());
    EXPECT_EQ(*pTally, 15);
    b = std::move(holders.back());
    EXPECT_EQ(*pTally, 10);
    const cUnrollCharge none(pTally, 0);
    EXPECT_EQ(*pTally, 10);
  }
  EXPECT_EQ(*pTally, 0);
}

}  // namespace
