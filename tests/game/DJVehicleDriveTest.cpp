// The six DJ vehicles driven on the test track by scripted input: each one's launch,
// braking, rest and a full-lock turn stay within the ranges its kind should have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "../vehicle/VehicleFixture.h"

namespace dj::test {
namespace {

struct DJDriveLimits {
  const char* id;
  float max0To100;  // s
  float minTop;     // km/h reached within the launch run
  float maxBrake;   // m, 100 -> 0 km/h
};

// What each kind should manage; the measured figures are in docs/vehicle.md.
constexpr DJDriveLimits kDJDriveLimits[] = {
    {"DJHatch", 14, 110, 50}, {"DJPickup", 14, 110, 50}, {"DJCoupe", 14, 120, 50},
    {"DJSUV", 14, 110, 50},   {"DJBus", 14, 100, 50},    {"DJTruck", 25, 100, 70},
};

class DJVehicleDrive : public VehicleFixture, public ::testing::WithParamInterface<DJDriveLimits> {
 protected:
  /// The test track with its sample car swapped for vehicle `id` at the same spot.
  ZVK_CarControllerV4* Track(const std::string& id) {
    if (!engine.LoadSceneNow("TestTrack")) return nullptr;
    SceneObject* sample = engine.FindWithTag("Player");
    if (!sample) return nullptr;
    const Vector3 at = sample->transform().position();
    engine.DestroyImmediate(sample);
    SceneObject* prefab = Templates::Get("Vehicles/" + id);
    SceneObject* car = prefab ? engine.Instantiate(*prefab, at, Quaternion::identity()) : nullptr;
    if (!car) return nullptr;
    Frames(50);  // settled on its springs
    return car->GetComponent<ZVK_CarControllerV4>();
  }
  static float Up(ZVK_CarControllerV4& car) { return (car.transform().rotation() * Vector3::up()).y; }
};

TEST_P(DJVehicleDrive, LaunchesBrakesRestsAndTurnsWithinItsKind) {
  const DJDriveLimits& l = GetParam();
  ZVK_CarControllerV4* car = Track(l.id);
  ASSERT_NE(car, nullptr) << Errors();

  // Parked: no drift.
  const Vector3 parked = car->transform().position();
  Seconds(2);
  EXPECT_LT(Vector3::Distance(car->transform().position(), parked), 0.05f);

  // Full throttle: 0-100 km/h.
  Input().throttleInput = 1;
  float t100 = -1;
  for (int i = 1; i <= static_cast<int>(l.max0To100 / kStep) + 50 && t100 < 0; ++i) {
    engine.Tick(kStep);
    if (car->speed >= 100) t100 = i * kStep;
  }
  EXPECT_GT(t100, 0) << l.id << " never reached 100 km/h (" << car->speed << ")";
  EXPECT_LE(t100, l.max0To100);
  Seconds(4);
  EXPECT_GE(car->speed, std::min(l.minTop, 100.0f + 10));  // still pulling past 100

  // Full brake from 100 km/h.
  Input().throttleInput = 0;
  for (int i = 0; i < 500 && car->speed > 100; ++i) engine.Tick(kStep);
  Input().brakeInput = 1;
  const Vector3 from = car->transform().position();
  for (int i = 0; i < 1000 && car->speed > 0.5f; ++i) engine.Tick(kStep);
  const float brake = Vector3::Distance(car->transform().position(), from);
  EXPECT_LE(brake, l.maxBrake);
  EXPECT_GT(Up(*car), 0.95f);  // straight and level

  // Full lock at 60 km/h, the throttle holding the speed: it must stay on its wheels.
  Input().brakeInput = 0;
  Input().throttleInput = 1;
  for (int i = 0; i < 1000 && car->speed < 60; ++i) engine.Tick(kStep);
  Input().steerInput = 1;
  float lowestUp = 1;
  for (int i = 0; i < 250; ++i) {
    Input().throttleInput = car->speed < 60 ? 0.6f : 0.0f;
    engine.Tick(kStep);
    lowestUp = std::min(lowestUp, Up(*car));
  }
  EXPECT_GT(lowestUp, 0.7f) << l.id << " tipped past 45 degrees";
  std::printf("[figures] %s 0-100 %.2f s, brake %.1f m, turn lowest up %.3f, speed %.0f\n", l.id, t100, brake, lowestUp,
              car->speed);
  EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(All, DJVehicleDrive, ::testing::ValuesIn(kDJDriveLimits),
                         [](const ::testing::TestParamInfo<DJDriveLimits>& p) { return std::string(p.param.id); });

}  // namespace
}  // namespace dj::test
