// AnimationCurve: Hermite segments scaled by segment length, constant ends, key editing
// and automatic tangents.
#include "platform/core/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace dj {
namespace {

// Maximum steering angle by speed: 40 degrees standing, 10 at 120 km/h, 7 from 200 on.
AnimationCurve SteeringCurve() {
  return AnimationCurve({{0, 40, 0, -0.3f}, {120, 10, -0.115f, -0.1f}, {200, 7, 0, 0}});
}

TEST(AnimationCurve, SteeringCurveHitsItsKeysAndHoldsBeyondTheEnds) {
  AnimationCurve curve = SteeringCurve();
  struct Case {
    float speed, angle;
  };
  // Mid-segment values from h00·v0 + h10·dt·out0 + h01·v1 + h11·dt·in1 at s = 0.5:
  // 0.5·40 + 0.125·120·(−0.3) + 0.5·10 − 0.125·120·(−0.115) = 22.225, and
  // 0.5·10 + 0.125·80·(−0.1) + 0.5·7 = 7.5.
  const Case cases[] = {{-10, 40}, {0, 40}, {60, 22.225f}, {120, 10}, {160, 7.5f}, {200, 7}, {350, 7}};
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.speed), c.angle, 1e-4f) << c.speed;
}

TEST(AnimationCurve, SteeringCurveIsSmoothAndFalling) {
  AnimationCurve curve = SteeringCurve();
  float last = curve.Evaluate(0);
  for (float s = 0.5f; s <= 200.0f; s += 0.5f) {
    float v = curve.Evaluate(s);
    EXPECT_LE(v, last + 1e-4f) << s;
    EXPECT_LT(std::abs(v - last), 0.2f) << s;  // no jumps (the steepest slope is 0.3 per km/h)
    last = v;
  }
  // Slopes at the keys follow the tangents: the curve has no corner at 120.
  EXPECT_NEAR((curve.Evaluate(120) - curve.Evaluate(119.99f)) / 0.01f, -0.115f, 2e-3f);
  EXPECT_NEAR((curve.Evaluate(120.01f) - curve.Evaluate(120)) / 0.01f, -0.1f, 2e-3f);
}

TEST(AnimationCurve, TangentsAreSlopesPerUnitTime) {
  // Slope-1 tangents on a segment 10 long reproduce the straight line exactly.
  AnimationCurve line({{0, 0, 1, 1}, {10, 10, 1, 1}});
  for (float t : {1.0f, 2.5f, 5.0f, 9.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-5f);
  AnimationCurve linear = AnimationCurve::Linear(2, 4, 6, 0);
  EXPECT_NEAR(linear.Evaluate(3), 3.0f, 1e-5f);
  EXPECT_EQ(linear.Evaluate(100), 0.0f);
}

TEST(AnimationCurve, EmptyIsZeroAndOneKeyIsConstant) {
  EXPECT_EQ(AnimationCurve().Evaluate(5), 0.0f);
  AnimationCurve one({{3, 2.5f, 7, 7}});
  for (float t : {-100.0f, 3.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 2.5f);
  EXPECT_EQ(SteeringCurve().Evaluate(std::numeric_limits<float>::quiet_NaN()), 40.0f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedThroughEditing) {
  AnimationCurve curve({{5, 50}, {1, 10}, {3, 30}});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve[0].time, 1.0f);
  EXPECT_EQ(curve[2].time, 5.0f);

  EXPECT_EQ(curve.AddKey(Keyframe(4, 40)), 2);
  EXPECT_EQ(curve.AddKey(Keyframe(4, 99)), -1);  // time already taken
  EXPECT_EQ(curve[2].value, 40.0f);

  EXPECT_EQ(curve.MoveKey(0, Keyframe(6, 60)), 3);  // the first key moves to the end
  EXPECT_EQ(curve[0].time, 3.0f);
  EXPECT_EQ(curve[3].value, 60.0f);
  EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 0)), -1);  // onto another key: refused
  EXPECT_EQ(curve.MoveKey(9, Keyframe(8, 0)), -1);
  EXPECT_EQ(curve.length(), 4);

  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_FALSE(curve.RemoveKey(-1));
  EXPECT_FALSE(curve.RemoveKey(3));
  ASSERT_EQ(curve.length(), 3);
  for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve[i - 1].time, curve[i].time);
}

TEST(AnimationCurve, AddKeyByValueSmoothsInnerKeysAndFlattensEnds) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(10, 20), 1);
  EXPECT_EQ(curve.AddKey(4, 2), 1);
  EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);   // (20 − 0) / (10 − 0)
  EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
  EXPECT_EQ(curve[0].outTangent, 0.0f);
  EXPECT_EQ(curve[2].inTangent, 0.0f);
  EXPECT_EQ(curve.AddKey(12, 5), 3);  // new last key: flat
  EXPECT_EQ(curve[3].inTangent, 0.0f);
}

TEST(AnimationCurve, DropsKeysWithNonFiniteTime) {
  LogCapture log;
  AnimationCurve curve({{std::numeric_limits<float>::quiet_NaN(), 1}, {2, 4}, {1, 3}});
  EXPECT_EQ(curve.length(), 2);
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::infinity(), 1), -1);
  EXPECT_EQ(curve.Evaluate(1.5f), 3.5f);
}

}  // namespace
}  // namespace dj
