// The tyre friction curve: through its knots, rising then falling, flat beyond, and sane for
// bad settings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WheelFrictionCurve.h"

namespace dj {
namespace {

TEST(WheelFrictionCurve, PassesThroughItsKnotsAndIsSymmetric) {
  const WheelFrictionCurve c{0.375f, 1.0f, 0.8f, 0.5f, 1.25f};
  struct Case {
    float slip, value;
  };
  const Case cases[] = {{0, 0}, {0.375f, 1}, {0.8f, 0.5f}, {1.0f, 0.5f}, {5.0f, 0.5f}, {-0.375f, 1}, {-2.0f, 0.5f}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-6f) << k.slip;
  EXPECT_FLOAT_EQ(c.Peak(), 1.0f);  // stiffness scales forces, not the curve
}

TEST(WheelFrictionCurve, RisesSmoothlyToThePeakThenFallsToThePlateau) {
  const WheelFrictionCurve c{0.275f, 1.0f, 0.5f, 0.75f, 1};
  float last = -1;
  for (float s = 0; s <= 0.275f; s += 0.005f) {
    EXPECT_GT(c.Evaluate(s), last) << s;
    last = c.Evaluate(s);
  }
  for (float s = 0.28f; s <= 0.5f; s += 0.005f) {
    EXPECT_LE(c.Evaluate(s), last + 1e-6f) << s;
    last = c.Evaluate(s);
  }
  // Initial slope: twice the secant to the peak; nearly level at the peak and the plateau
  // (no kink a tyre could chatter on).
  const float initial = c.Evaluate(0.001f) / 0.001f;
  EXPECT_NEAR(initial, 2.0f / 0.275f, 0.05f);
  EXPECT_LT(std::fabs(c.Evaluate(0.275f) - c.Evaluate(0.27f)) / 0.005f, 0.02f * initial);
  EXPECT_LT(std::fabs(c.Evaluate(0.5f) - c.Evaluate(0.495f)) / 0.005f, 0.02f * initial);
}

TEST(WheelFrictionCurve, BadSettingsGiveAFiniteNonNegativeCurve) {
  const WheelFrictionCurve cases[] = {
      {0, 1, 0.8f, 0.5f, 1},        // zero extremum slip
      {0.4f, 1, 0.1f, 0.5f, 1},     // asymptote before the extremum
      {0.4f, -1, 0.8f, -0.5f, 1},   // negative values
  };
  for (const WheelFrictionCurve& c : cases) {
    for (float s = -2; s <= 2; s += 0.05f) {
      const float v = c.Evaluate(s);
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_GE(v, 0);
    }
  }
}

}  // namespace
}  // namespace dj
