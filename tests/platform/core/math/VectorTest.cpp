// Vector2/Vector3: the zero and normalise thresholds, angles, spherical interpolation
// and smoothing.
#include "platform/core/math/Vector.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace dj {
namespace {

using test::VecNear;

// Checks the vector helpers by comparing them with hand-computed results, mostly within a small
// tolerance. The cases gather around the length 1e-5, at or below which a vector counts as zero:
// it then has no direction, its angle to anything is 0 and it normalises to zero. The later tests
// cover turning between directions and stepping towards a target, where SmoothDamp carries its
// velocity from one call to the next.
TEST(Vector3, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
  struct Case {
    Vector3 a, b;
    float degrees;
  };
  const Case cases[] = {
      {Vector3::right(), Vector3::up(), 90},
      {Vector3::right(), Vector3::right() * 5, 0},
      {{1, 2, 3}, {1, 2, 3}, 0},
      {Vector3::right(), Vector3::left(), 180},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{1e-3f, 0, 0}, {0, 1e-3f, 0}, 90},   // short but not zero
      {{2e-5f, 0, 0}, Vector3::up(), 90},   // squared length 4e-10: not zero
      {{5e-6f, 0, 0}, Vector3::up(), 0},    // squared length 2.5e-11: zero
      {Vector3::zero(), Vector3::up(), 0},
      {Vector3::up(), Vector3::zero(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-4f)
        << "(" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") vs (" << c.b.x << ", " << c.b.y << ", " << c.b.z << ")";
  }
  // Compared exactly, because rounding can lift the cosine of a vector with itself above 1, where
  // acos returns NaN, or leave it just below 1, which gives a small angle instead of 0.
  EXPECT_EQ(Vector3::Angle({0.3f, -0.7f, 0.2f}, {0.3f, -0.7f, 0.2f}), 0.0f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 1}), 135.0f, 1e-4f);
  EXPECT_EQ(Vector2::Angle({5e-6f, 0}, {0, 1}), 0.0f);
}

TEST(Vector3, SignedAngleIsPositiveTurningRightAboutUp) {
  // Both pairs are 90 degrees apart, so only the axis decides the sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
}

// The threshold itself counts as zero: 1e-5 gives the zero vector, while 1.1e-5 is scaled up to
// full unit length.
TEST(Vector3, NormalizingAtMost1e5GivesZero) {
  EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero());
  EXPECT_TRUE(VecNear(Vector3(1.1e-5f, 0, 0).normalized(), Vector3::right()));
  EXPECT_TRUE(VecNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
  EXPECT_EQ(Vector2(0, 1e-5f).normalized(), Vector2::zero());
  EXPECT_TRUE(Vector3(0, 9e-6f, 0).isZero());
  EXPECT_FALSE(Vector3(0, 1.1e-5f, 0).isZero());
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLengthWithTClamped) {
  EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), Vector3(1, 0, 1).normalized()));
  // Lengths 2 and 4 blend to 3 at the midpoint while the direction turns 45 of the 90 degrees.
  Vector3 mid = Vector3::Slerp(Vector3::right() * 2, Vector3::forward() * 4, 0.5f);
  EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 1e-3f);
  EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::right(), Vector3::forward(), 7), Vector3::forward()));
  // Opposite directions still turn through a perpendicular, keeping unit length.
  Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  // The length is checked as well as the dot product, because a straight blend of right and left
  // is the zero vector, whose dot product is also 0.
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);
}

TEST(Vector3, MoveTowardsAndSmoothDampNeverOvershoot) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {0, 0, 1}, 5), Vector3(0, 0, 1));
  EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vector3::zero(), {0, 0, 10}, 3), {0, 0, 3}));

  Vector3 pos = Vector3::zero(), vel = Vector3::zero();
  const Vector3 target{10, 0, -5};
  float lastDistance = (target - pos).magnitude();
  for (int i = 0; i < 200; ++i) {
    // SmoothDamp updates vel, so the same variable must go into each step. The 200 steps of 0.02
    // cover 4 seconds, over 13 times the smoothing time of 0.3, which leaves room to settle.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, Mathf::Infinity, 0.02f);
    float d = (target - pos).magnitude();
    EXPECT_LE(d, lastDistance + 1e-5f);
    // The motion starts at the origin, so target is also the direction of travel and this product
    // turns negative once pos has passed it.
    EXPECT_GE(Vector3::Dot(target - pos, target), -1e-4f);  // never past the target
    lastDistance = d;
  }
  EXPECT_LT(lastDistance, 1e-3f);
}

}  // namespace
}  // namespace dj
