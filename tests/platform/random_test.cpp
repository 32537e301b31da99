// Seeded random numbers: integers exclude the upper bound, floats include both, and a seed gives
// the same game again.

#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"

namespace pw {
namespace {

// A value would have to be missed 2000 times in a row to stay out of the set, so a gap points to
// the range and not to chance.
TEST(Random, IntegersCoverTheRangeWithoutTheUpperBound) {
  Random r(7);
  std::set<int> seen;
  for (int k = 0; k < 2000; ++k) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(0, 1), 0) << "a range of one value";
  EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its lower bound";
}

TEST(Random, FloatsStayWithinBothBoundsAndSpreadEvenly) {
  Random r(11);
  int low_half = 0;
  for (int k = 0; k < 20000; ++k) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // A draw below 0.5 adds 1, so an even spread gives about 10000, and the tolerance of 0.02
    // admits counts from 9600 to 10400.
    low_half += v < 0.5f;
  }
  EXPECT_NEAR(low_half / 20000.0, 0.5, 0.02);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int k = 0; k < 100; ++k) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Unlike ||, |= draws from c on every pass, so all three generators stay in step.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs) << "another seed gives another game";
}

}  // namespace
}  // namespace pw
