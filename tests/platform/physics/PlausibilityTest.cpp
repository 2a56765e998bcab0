// Plausibility of the test chassis (1500 kg box on four 0.35 m wheels) driven through the
// platform alone: rest, slope, straight line, braking, skid pad, drop, determinism.
#include <gtest/gtest.h>

#include <cstring>

#include "Plausibility.h"

namespace dj {
namespace {

using namespace testrig;

// Distances implied by the curves: all wheels at the forward extremum (1 × 1.25 g) and all
// wheels locked (slip −1 is past the asymptote: 0.5 × 1.25 g).
constexpr float kV0 = 100.0f / 3.6f;
constexpr float kIdealDistance = kV0 * kV0 / (2 * 1.25f * kG);        // 31.5 m
constexpr float kLockedDistance = kV0 * kV0 / (2 * 0.5f * 1.25f * kG);  // 62.9 m

TEST(Plausibility, AtRestItNeitherJittersNorCreeps) {
  const RestResult r = RestOnFlat();
  EXPECT_LT(r.drift, 0.01f);
  EXPECT_LT(r.maxSpeed * 3.6f, 0.05f);
}

TEST(Plausibility, BrakedOnAFifteenPercentSlopeItHolds) {
  EXPECT_LT(SlopeBrakeDrift(0.15f, 2000), 0.05f);
}

TEST(Plausibility, ConstantRearTorqueAcceleratesSmoothlyAndTheWheelsRollAtCruise) {
  const StraightResult r = StraightLine(600, 6);
  // 1200 N·m through 0.35 m wheels on 1500 kg: about 2.3 m/s², steady.
  ASSERT_GT(r.speeds.size(), 100u);
  for (size_t i = 30; i < r.speeds.size(); ++i) {
    const float a = (r.speeds[i] - r.speeds[i - 1]) / static_cast<float>(kStep);
    const float aBefore = (r.speeds[i - 1] - r.speeds[i - 2]) / static_cast<float>(kStep);
    EXPECT_GT(a, 1.5f) << i;
    EXPECT_LT(a, 2.5f) << i;
    EXPECT_LT(std::fabs(a - aBefore), 0.05f) << i;
  }
  EXPECT_GT(r.cruiseSpeed, 12);
  EXPECT_LT(r.worstSurfaceError, 0.02f);
}

TEST(Plausibility, LockedBrakesStopStraightBetweenTheIdealAndTheLockedDistance) {
  const BrakeResult r = BrakeFrom100(6000);
  EXPECT_GT(r.distance, kIdealDistance);
  EXPECT_LT(r.distance, kLockedDistance);
  EXPECT_GT(r.distance, 0.9f * kLockedDistance);  // locked wheels slide at the asymptote
  EXPECT_LT(r.lateralDrift, 0.05f);
  EXPECT_LT(r.yawDegrees, 1.0f);
}

TEST(Plausibility, SkidPadSaturatesAtTheSidewaysPeak) {
  const SkidPadResult r = SkidPad();
  EXPECT_GT(r.maxLateral, 0.9f * r.limit);
  EXPECT_LT(r.maxLateral, 1.1f * r.limit);
}

TEST(Plausibility, ADropFromOneMetreLandsWithoutBouncingOff) {
  const DropResult r = DropFromOneMetre();
  EXPECT_TRUE(r.touchedDown);
  EXPECT_FALSE(r.leftGroundAfterLanding);
  EXPECT_LT(r.maxRebound, 0.08f);
}

TEST(Plausibility, TwoRunsWithTheSameInputsEndInTheSamePose) {
  const Pose a = ScriptedDrive();
  const Pose b = ScriptedDrive();
  EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof(Vector3)), 0);
  EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof(Quaternion)), 0);
  EXPECT_EQ(std::memcmp(&a.velocity, &b.velocity, sizeof(Vector3)), 0);
  EXPECT_GT(a.position.magnitude(), 5);  // it actually went somewhere
}

}  // namespace
}  // namespace dj
