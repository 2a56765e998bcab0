// Mathf: the cast and wrap rules of the vehicle code, rounding, angle helpers, easing
// and both smoothers.
#include "platform/core/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dj {
namespace {

// Pins down the numeric helpers by tables of inputs and expected results, with most weight on the
// places where plain C++ is undefined or a formula would divide by zero. Integer casts and
// products come first, then rounding, interpolation, angles and easing. The last two tests run the
// smoothers over repeated steps: SmoothDamp keeps its speed in a variable the caller passes back
// in, while SmoothDampNoCarry depends on its arguments alone.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Mathf, FloatToInt32FollowsTheGameCastRules) {
  struct Case {
    float in;
    std::int32_t out;
  };
  // Fractions are cut towards zero, NaN becomes 0, and anything out of range becomes INT32_MIN,
  // even on the positive side. 2147483520 is the largest float below 2^31, since floats there are
  // 128 apart, so the next float up already overflows.
  const Case cases[] = {
      {kInf, INT32_MIN},          {-kInf, INT32_MIN},        {kNaN, 0},
      {2.9f, 2},                  {-2.9f, -2},               {-0.5f, 0},
      {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MIN}, {-2147483648.0f, INT32_MIN},
      {-2147483520.0f, -2147483520}, {1e10f, INT32_MIN},     {-3e9f, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(Mathf::FloatToInt32(c.in), c.out) << c.in;
  EXPECT_EQ(Mathf::DoubleToInt32(-2147483648.9), INT32_MIN);
  // The fraction is dropped before the range matters: 2147483647.9 is above INT32_MAX but still
  // truncates to it.
  EXPECT_EQ(Mathf::DoubleToInt32(2147483647.9), 2147483647);
}

TEST(Mathf, WrappingMulWrapsLikeTwosComplement) {
  EXPECT_EQ(Mathf::WrappingMul(INT32_MIN, INT32_MIN), 0);
  EXPECT_EQ(Mathf::WrappingMul(65536, 65536), 0);
  // 46341² = 2147488281, just over INT32_MAX; subtracting 2^32 gives -2147479015. Plain signed
  // multiplication would be undefined here.
  EXPECT_EQ(Mathf::WrappingMul(46341, 46341), -2147479015);
  EXPECT_EQ(Mathf::WrappingMul(-1, INT32_MIN), INT32_MIN);
  EXPECT_EQ(Mathf::WrappingMul(7, -3), -21);
  // Two physics steps in one millisecond: speed d / 0 = +∞ km/h → INT32_MIN, whose square
  // wraps to 0, so the look-ahead ray keeps its base length.
  std::int32_t kmh = Mathf::FloatToInt32(3.0f * 3600.0f / (0.0f / 1000.0f) / 1000.0f);
  EXPECT_EQ(kmh, INT32_MIN);
  EXPECT_EQ(Mathf::WrappingMul(kmh, kmh), 0);
  // No distance in no time is NaN rather than infinity, so it casts to 0 and not to INT32_MIN.
  EXPECT_EQ(Mathf::FloatToInt32(0.0f * 3600.0f / (0.0f / 1000.0f) / 1000.0f), 0);  // 0/0
}

TEST(Mathf, SingleAndDoubleProductsTruncateDifferently) {
  EXPECT_EQ(static_cast<int>(static_cast<float>(100) * 0.66f), 66);
  EXPECT_EQ(Mathf::MulToInt(100, 0.66f), 66);
  // 0.29f is 0.28999999...: its float product with 100 rounds to 29, the double one does not.
  EXPECT_EQ(Mathf::MulToInt(100, 0.29f), 29);
  // In double the product stays near 28.9999992 and truncates to 28, so widening the
  // multiplication would change results by one.
  EXPECT_EQ(static_cast<int>(100.0 * static_cast<double>(0.29f)), 28);
}

TEST(Mathf, RoundingHalvesToEven) {
  struct Case {
    float in;
    int round, floor, ceil;
  };
  // Ties go to the even neighbour, so 0.5 and 2.5 round down but 1.5 rounds up. At 8388609 floats
  // are a whole unit apart, so rounding by adding 0.5 would give 8388610.
  const Case cases[] = {
      {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},    {2.5f, 2, 2, 3},   {-0.5f, 0, -1, 0},
      {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3},  {2.6f, 3, 2, 3},
      {-2.6f, -3, -3, -2}, {7.0f, 7, 7, 7},   {8388609.0f, 8388609, 8388609, 8388609},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round)) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
  }
  // Infinity and NaN follow the same rules as the plain cast.
  EXPECT_EQ(Mathf::RoundToInt(kInf), INT32_MIN);
  EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
}

TEST(Mathf, ClampsLerpsAndSign) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
  EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  // Equal ends would divide by zero, so the answer is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(5, 0, 2), 3.0f);
  // The tolerance scales with the operands: near 1 it accepts one float step, about 1.2e-7, while
  // near 0 even 1e-30 counts as different.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, AnglesWrapTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  // Differences fall in the range above -180 up to and including 180, so a half turn reads as +180
  // even when the target is -180.
  const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                        {0, 540, 180},  {0, 90, 90},   {720, 30, 30}, {-30, 30, 60}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << "→" << c.target;
  // The result continues from the current angle and is not wrapped: 350 + 20 · 0.5 = 360.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t clamped
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // When the step covers the remaining 20 degrees, the target is returned as given, so the value
  // is 10 and not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat stays non-negative for negative input: -0.25 becomes 0.75. PingPong has period 2 ·
  // length, so 1.25 folds back to 2 − 1.25 = 0.75, and 7 with length 3 is 1 into its second
  // period. Length 0 gives 0 for both.
  const Case cases[] = {{0, 1, 0, 0},       {0.25f, 1, 0.25f, 0.25f}, {1.25f, 1, 0.25f, 0.75f},
                        {2.5f, 1, 0.5f, 0.5f}, {-0.25f, 1, 0.75f, 0.25f}, {7, 3, 1, 1},
                        {5, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
  }
}

TEST(Mathf, ClampAngleWrapsIntoPlusMinus360ThenClamps) {
  struct Case {
    float angle, min, max, out;
  };
  // Whole turns are removed until the angle is within ±360, so 725 becomes 5. The limits
  // themselves are kept: 360 stays 360 and 720 stops at 360 rather than 0.
  const Case cases[] = {{370, -60, 60, 10},    {-370, -60, 60, -10},  {725, -360, 360, 5},
                        {-725, -360, 360, -5}, {360, -400, 400, 360}, {720, -400, 400, 360},
                        {-720, -400, 400, -360}, {30, -10, 10, 10},  {-80, -60, 60, -60}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::ClampAngle(c.angle, c.min, c.max), c.out, 1e-4f) << c.angle;
}

TEST(Mathf, EaseInOutQuad) {
  const float in[] = {0, 0.25f, 0.5f, 0.75f, 1};
  // The first half follows 2t², the second 1 − 2(1 − t)²; at 0.75 that is 1 − 2 · 0.0625 = 0.875.
  const float out[] = {0, 0.125f, 0.5f, 0.875f, 1};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Mathf::EaseInOutQuad(in[i]), out[i]) << in[i];
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndCarriesVelocity) {
  float x = 0, v = 0, last = 0;
  // 150 steps of 0.02 s are 3 s, ten smoothing times, long enough to settle within 0.01. The same
  // v has to go into each call, as it holds the speed between steps.
  for (int i = 0; i < 150; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_GE(x, last);
    EXPECT_LE(x, 10.0f);
    last = x;
  }
  EXPECT_NEAR(x, 10.0f, 0.01f);

  // The rate limit holds the approach to about maxSpeed units per second.
  x = 0, v = 0;
  // One second in total at a limit of 2 units per second, so x cannot pass 2.
  for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 100, v, 0.3f, 2.0f, 0.02f);
  EXPECT_GT(x, 1.0f);
  EXPECT_LE(x, 2.0f);

  // Standing on the target with a velocity: the velocity carries it past and back.
  x = 5, v = 3;
  x = Mathf::SmoothDamp(x, 5, v, 0.3f, Mathf::Infinity, 0.02f);
  EXPECT_GT(x, 5.0f);
}

TEST(Mathf, SmoothDampNoCarryUsesTheEngineSpeedFormula) {
  struct Case {
    float current, target, smoothTime, dt;
  };
  // The edge rows are a zero smoothing time, which is floored to 0.0001, a zero step, which must
  // not move the value, and a step far longer than the smoothing time, which must not overshoot.
  const Case cases[] = {{1000, 3000, 0.1f, 0.02f}, {6000, 800, 0.25f, 0.02f}, {1000, 3000, 0.0f, 0.02f},
                        {1000, 3000, 0.1f, 0.0f},  {1000, 3000, 0.1f, 5.0f},   {-50, 50, 1.0f, 0.1f}};
  for (const auto& c : cases) {
    double s = std::max(0.0001, static_cast<double>(c.smoothTime));
    double omega = 2 / s, x = omega * c.dt;
    double e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    double expected = c.target + (c.current - c.target) * (1 + x) * e;
    float out = Mathf::SmoothDampNoCarry(c.current, c.target, c.smoothTime, c.dt);
    EXPECT_NEAR(out, expected, 1e-3 * std::abs(c.target - c.current) + 1e-3) << c.current << "→" << c.target;
    // Multiplying by the signed gap makes one check serve both rising and falling cases.
    EXPECT_GE((out - c.current) * (c.target - c.current), 0.0f);   // moves towards T
    EXPECT_GE((c.target - out) * (c.target - c.current), 0.0f);    // never past T
  }
  // Here x = 2 / 0.1 · 0.02 = 0.4 and e ≈ 0.6703, so 3000 − 2000 · 1.4 · 0.6703 ≈ 1123.12.
  EXPECT_NEAR(Mathf::SmoothDampNoCarry(1000, 3000, 0.1f, 0.02f), 1123.12f, 0.01f);

  // The rate is not carried: the second step covers the same fraction of the remaining gap
  // as the first, where the carrying smoother speeds up.
  float a = Mathf::SmoothDampNoCarry(0, 100, 0.5f, 0.02f);
  float b = Mathf::SmoothDampNoCarry(a, 100, 0.5f, 0.02f);
  EXPECT_NEAR((100 - b) / (100 - a), (100 - a) / 100, 1e-5f);
  float v = 0;
  float c1 = Mathf::SmoothDamp(0, 100, v, 0.5f, Mathf::Infinity, 0.02f);
  float c2 = Mathf::SmoothDamp(c1, 100, v, 0.5f, Mathf::Infinity, 0.02f);
  EXPECT_NEAR(c1, a, 1e-4f);  // same first step, up to rounding at the scale of 100
  // The speed gained in the first step is still in v, so the second step covers more ground.
  EXPECT_GT(c2 - c1, b - a);
}

}  // namespace
}  // namespace dj
