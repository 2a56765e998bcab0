// Random: reference output of the generator, determinism, and the bounds of every range.
#include "platform/core/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace dj {
namespace {

// Checks the random generator through its static interface. Every test calls InitState with a
// fixed seed before its first draw, because the state is shared by all calls and would otherwise
// depend on the tests that ran earlier. One test compares raw output with known numbers, one
// compares whole sequences gathered by Draws, and the others draw in loops and check each value
// against its bounds.
TEST(Random, SeedFortyTwoGivesTheGeneratorsReferenceOutput) {
  // Published first outputs of PCG32 for seed 42, stream 54.
  Random::InitState(42);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(Random::NextUInt(), e);
}

// Fifty rounds of four kinds of draw give 200 values, so two equal vectors show that integer,
// float and sphere draws all advance the state alike. Integers below 1000 convert to float
// exactly, so the comparison loses nothing.
std::vector<float> Draws() {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
    out.push_back(Random::onUnitSphere().x);
  }
  return out;
}

TEST(Random, SameSeedRepeatsAndSavedStateReplays) {
  Random::InitState(1234);
  std::vector<float> first = Draws();
  Random::InitState(1234);
  EXPECT_EQ(Draws(), first);
  Random::InitState(1235);
  EXPECT_NE(Draws(), first);

  Random::InitState(-7);
  // The state must be saved before the first draw, since the replay has to start where sequence a
  // started.
  Random::State saved = Random::GetState();
  std::vector<float> a = Draws();
  Random::SetState(saved);
  EXPECT_EQ(Draws(), a);
}

TEST(Random, IntegerRangeExcludesMaxAndHandlesEqualAndSwappedBounds) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  // With 2000 draws a missing value is practically impossible, so ten distinct values show that 9
  // is reached as well as 0.
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 500; ++i) {
    int v = Random::Range(10, 0);  // swapped: [0, 10)
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    // This span is 4294967295 wide, more than an int can hold, so a width computed as int would
    // overflow.
    int w = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(w, INT_MAX);
    int n = Random::Range(-3, -1);
    ASSERT_TRUE(n == -3 || n == -2);
  }
}

TEST(Random, FloatRangesIncludeBothEnds) {
  Random::InitState(99);
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = Random::Range(0.95f, 1.05f);
    ASSERT_GE(r, 0.95f);
    ASSERT_LE(r, 1.05f);
    float s = Random::Range(2.5f, 0.5f);
    ASSERT_GE(s, 0.5f);
    ASSERT_LE(s, 2.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SpherePoints) {
  Random::InitState(3);
  Vector3 sum;
  for (int i = 0; i < 2000; ++i) {
    Vector3 in = Random::insideUnitSphere();
    ASSERT_LE(in.sqrMagnitude(), 1.0f);
    Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    sum += on;
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
  }
  // The mean of 2000 independent unit vectors has a length of about 1/sqrt(2000) = 0.022, well
  // below the limit.
  EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);  // no favoured direction
}

}  // namespace
}  // namespace dj
