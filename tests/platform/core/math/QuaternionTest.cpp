// Quaternion: Euler conventions and read-back, look rotation, interpolation, angle rule.
#include "platform/core/math/Quaternion.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace dj {
namespace {

using test::AngleNear;
using test::SameRotation;
using test::VecNear;

// Fixes the rotation conventions by turning known directions and reading angles back. Since q and
// −q are the same rotation and different Euler triples can describe one turn, most checks compare
// rotated vectors or whole rotations, and components only where the exact form matters. Degenerate
// inputs such as zero axes, zero quaternions and opposite directions get rows or tests of their
// own, because the usual formulas would divide by zero there.
struct EulerCase {
  Vector3 in;
  Vector3 readBack;  // each in 0..360
};

TEST(Quaternion, EulerReadsBackEachAngleIn0To360) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 400, -90}, {45, 40, 270}},
      {{80, 190, 359}, {80, 190, 359}},
      {{-89, 0, 0}, {271, 0, 0}},
      {{370, 0, 0}, {10, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical reads as flipped yaw and roll
      {{89.5f, 30, 40}, {89.5f, 30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // AngleNear works modulo 360 and would accept -10 for 350 or 360 for 0, so the range needs
      // its own checks.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      EXPECT_TRUE(AngleNear(e[i], c.readBack[i], 2e-3f)) << "axis " << i;
    }
  }
}

TEST(Quaternion, EulerReadBackRebuildsTheSameRotationIncludingGimbalLock) {
  // At a pitch of ±90 yaw and roll turn about the same line, so many angle pairs fit. The rebuilt
  // rotation is therefore compared, not the angles.
  for (float pitch : {-90.0f, -89.99f, -60.0f, 0.0f, 33.0f, 89.99f, 90.0f, 135.0f})
    for (float yaw : {0.0f, 45.0f, 190.0f, -30.0f})
      for (float roll : {0.0f, 20.0f, -170.0f}) {
        Quaternion q = Quaternion::Euler(pitch, yaw, roll);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.1f))
            << pitch << ", " << yaw << ", " << roll;
      }
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
  struct Case {
    Vector3 euler, v, expected;
  };
  // The two-angle rows tell the orders apart. For (0, 90, 90), up rolls to left and then yaws to
  // forward; with yaw first, up would stay put and then roll to left.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw turns forward to the right
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive pitch lowers the nose
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // positive roll lifts the right side
      {{0, 90, 90}, Vector3::up(), Vector3::forward()},    // roll first (up → left), then yaw
      {{90, 0, 90}, Vector3::up(), Vector3::left()},       // roll first, then pitch keeps x
      {{90, 90, 0}, Vector3::right(), Vector3::back()},    // pitch keeps x, then yaw
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.v, c.expected))
        << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpTowardsUp) {
  struct Case {
    Vector3 forward, up, euler;
  };
  // Pitch 315 is -45, and negative pitch raises the nose. The up vector (0, 5, 5) leans along
  // forward, but only its part perpendicular to forward decides the roll.
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
      {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
      {{-3, 0, 0}, {0, 1, 0}, {0, 270, 0}},
      {{1, 1, 0}, {0, 1, 0}, {315, 90, 0}},   // looking up 45 degrees
      {{0, 0, 1}, {0, 5, 5}, {0, 0, 0}},      // up need not be perpendicular or unit
      {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},    // up to the right: rolled a quarter turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(VecNear(q * Vector3::forward(), c.forward.normalized()));
    // With forward fixed, a right axis perpendicular to up leaves two rolls half a turn apart; the
    // next check picks the upright one.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), c.up), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), c.up), 0.0f);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler)));
  }
}

TEST(Quaternion, LookRotationDegenerateInputsStayFinite) {
  // A zero vector has no direction to look in, so the identity is returned.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  for (Vector3 f : {Vector3::up(), Vector3::down()}) {
    // With forward along up, their cross product is zero and the roll is undetermined. Only the
    // direction and the unit length are checked, so the implementation may choose any roll.
    Quaternion q = Quaternion::LookRotation(f, Vector3::up());
    EXPECT_TRUE(VecNear(q * Vector3::forward(), f));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(Quaternion, RotatesVectors) {
  EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::right(), Vector3::back()));
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3::right()) * Vector3::up(), Vector3::forward()));
  // Axis length does not matter; composition applies the right factor first.
  Quaternion yaw = Quaternion::AngleAxis(90, {0, 7, 0});
  Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
  EXPECT_TRUE(VecNear((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
  // A zero axis gives no rotation, whatever the angle.
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(45, Vector3::zero()) * Vector3::one(), Vector3::one()));
}

TEST(Quaternion, SlerpClampsTAndLerpTakesTheShortestArc) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Unclamped t = 2 continues the same turn to twice 90 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));

  // 270 degrees of yaw is 90 the other way: both interpolations go through −45, not 135,
  // whichever sign the target quaternion carries.
  Quaternion far = Quaternion::Euler(0, 270, 0);
  // Flipping all four signs keeps the rotation but flips the sign of the dot product with a. For
  // far it is cos 135° ≈ -0.707, for negated +0.707, so interpolation has to flip one operand when
  // the dot is negative to take the short way.
  Quaternion negated{-far.x, -far.y, -far.z, -far.w};
  for (Quaternion target : {far, negated}) {
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, target, 0.5f), Quaternion::Euler(0, -45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 0.5f), Quaternion::Euler(0, -45, 0)));
    // A plain blend of components is shorter than unit length, so this shows that Lerp normalises
    // its result.
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, target, 0.3f), Quaternion::Lerp(a, target, 0.3f)), 1.0f, 1e-5f);
  }
}

TEST(Quaternion, AngleFollowsTheDotRule) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  // The sign of the dot product must be ignored, or q and −q would read as a full turn apart.
  EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
  // |dot| = cos(0.05°) > 0.999999 reads as no angle; 0.2° is above the threshold.
  EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.1f, Vector3::up())), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.2f, Vector3::up())), 0.2f, 0.01f);
}

TEST(Quaternion, InverseUndoesRotationEvenWhenNotUnit) {
  Quaternion q = Quaternion::Euler(30, -50, 70);
  Vector3 v{1, 2, 3};
  EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * v), v, 1e-4f));
  Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  // SameRotation normalises its inputs and cannot see a wrong length, so the w of the product is
  // checked separately below.
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(scaled) * scaled, Quaternion::identity()));
  Quaternion product = Quaternion::Inverse(scaled) * scaled;
  EXPECT_NEAR(product.w, 1.0f, 1e-5f);  // a conjugate alone would give 4
  // The squared length to divide by is 0 here, so the identity stands in for an inverse that does
  // not exist.
  EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::identity());
}

TEST(Quaternion, FromToRotationHandlesTinyAndOppositeTurns) {
  struct Case {
    Vector3 from, to;
  };
  // Quaternion::Angle reads a turn this small as 0, so FromToRotation must not use it to decide
  // that nothing has to be done.
  Vector3 tiny = Quaternion::AngleAxis(0.05f, Vector3::up()) * Vector3::forward();
  // For opposite directions the cross product is zero and any perpendicular axis will do, so the
  // check looks at where the vector lands and not at the axis. The second row has unequal lengths,
  // which must not matter.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()},
      {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vector3::forward(), tiny},  // below 0.1 degree: still turns
      {Vector3::forward(), Vector3::back()},
      {Vector3::right(), Vector3::left()},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // A turn of 0.05 degrees moves the tip by about 0.0009, far above this tolerance, so returning
    // the identity would fail.
    EXPECT_TRUE(VecNear(q * c.from.normalized(), c.to.normalized(), 1e-6f));
  }
}

TEST(Quaternion, AngleAxisReadsBackAndRotateTowardsStepsByAtMostMaxDegrees) {
  float degrees = 0;
  Vector3 axis;
  // Both results come back through the arguments, and the axis returns at unit length although it
  // went in as (0, 1, 1).
  Quaternion::AngleAxis(30, {0, 1, 1}).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 30.0f, 1e-3f);
  EXPECT_TRUE(VecNear(axis, Vector3(0, 1, 1).normalized()));

  Quaternion target = Quaternion::Euler(0, 90, 0);
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), target, 10);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 10.0f, 0.01f);
  // A limit of 500 exceeds the 90 degrees left, so the step ends on the target instead of turning
  // past it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 500), target));
}

}  // namespace
}  // namespace dj
