// Seeded random numbers: reproducible, and the ranges game code relies on.
#include "platform/runtime/Random.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

// Two generators with one seed are drawn in lockstep. Each draw from a needs the same draw from b,
// in the same order, or the comparisons that follow drift apart.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42);
  bool int_hit_min = false, int_hit_max = false;
  for (int i = 0; i < 2000; ++i) {
    float v = a.Value();
    EXPECT_EQ(v, b.Value());
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    int n = a.Range(3, 6);
    EXPECT_EQ(n, b.Range(3, 6));
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6) << "int range excludes its maximum";
    int_hit_min |= n == 3;
    int_hit_max |= n == 5;
    float f = a.Range(-2.0f, 2.0f);
    EXPECT_EQ(f, b.Range(-2.0f, 2.0f));
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
    EXPECT_LE(Length(a.InsideUnitSphere()), 1.0f);
    // The result is not needed; the call keeps b level with a for the next round.
    b.InsideUnitSphere();
  }
  EXPECT_TRUE(int_hit_min && int_hit_max);
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed int range gives back its first argument.
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace mc
