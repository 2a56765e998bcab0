// The sample car on the test track under the full controller, driven by scripted input:
// it stays parked, launches and shifts up, brakes straight without locking, engages
// reverse from the brake at standstill and comes back to first gear.
#include "../VehicleFixture.h"

#include <algorithm>

namespace dj::test {

// Runs the car in the TestTrack scene, found by its Player tag. The tests only write to the input
// and read the car, so the controller itself decides on gears and direction.
class Driving : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    SceneObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    car = player->GetComponent<ZVK_CarControllerV4>();
    ASSERT_NE(car, nullptr);
    Seconds(1);  // settle
  }
  // Signed along the car's own forward axis, so it is negative when the car rolls backwards.
  float ForwardSpeed() { return car->LocalForwardVelocity(); }
  ZVK_CarControllerV4* car = nullptr;
};

TEST_F(Driving, TrackLoadsCleanlyAndTheCarIsThePlayer) {
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(ZVK_SceneManager::Instance()->activePlayerVehicle.get(), car);
  EXPECT_TRUE(car->isGrounded);
  for (const auto& w : car->AllWheelColliders()) EXPECT_TRUE(w->isGrounded) << w->gameObject()->name();
  EXPECT_GE(engine.BuildIndexOf("TestTrack"), 0);
}

TEST_F(Driving, ParkedCarStaysPut) {
  const Vector3 start = car->transform().position();
  Seconds(10);
  // The engine idles for the whole ten seconds, so creep from idle torque or a slope would add up
  // and break the 1 cm limit.
  EXPECT_LT(Vector3::Distance(car->transform().position(), start), 0.01f);
  EXPECT_NEAR(car->engineRPM, car->minEngineRPM, 50);
  EXPECT_EQ(car->currentGear, 0);
}

TEST_F(Driving, FullThrottleLaunchesAndShiftsUp) {
  Input().throttleInput = 1;
  int highestGear = 0;
  float t100 = -1;
  // Stops at the first tick that reaches 100, or after 750 ticks. t100 stays at -1 if the speed is
  // never reached, which the check after the loop reports.
  for (int i = 0; i < 15 * 50 && t100 < 0; ++i) {
    engine.Tick(kStep);
    highestGear = std::max(highestGear, car->currentGear);
    // Tick i has already run at this point, so the time is i + 1 steps: one full step when i is 0.
    if (car->speed >= 100) t100 = (i + 1) * kStep;
  }
  ASSERT_GT(t100, 0) << "never reached 100 km/h; speed " << car->speed << " gear " << car->currentGear;
  EXPECT_GE(t100, 5);
  EXPECT_LE(t100, 12);
  EXPECT_GE(highestGear, 1);
  // Still on its line.
  EXPECT_LT(std::abs(car->transform().position().x), 1.0f);
}

TEST_F(Driving, BrakesStraightFromSpeedWithoutLocking) {
  Input().throttleInput = 1;
  for (int i = 0; i < 30 * 50 && car->speed < 100; ++i) engine.Tick(kStep);
  ASSERT_GE(car->speed, 100);
  Input().throttleInput = 0;
  Input().brakeInput = 1;
  // Taken after the pedals are swapped but before the first braking tick, so the distance covers
  // the whole stop. From 100 km/h (27.8 m/s), 45 m needs a mean deceleration of about 8.6 m/s².
  const Vector3 start = car->transform().position();
  const float yaw = car->transform().eulerAngles().y;
  bool locked = false;
  for (int i = 0; i < 20 * 50 && car->speed > 0.5f; ++i) {
    engine.Tick(kStep);
    // Wheels that turn slowly just before the stop are normal, so locking is judged only above 20.
    // Without this limit the end of each stop could count as a lock.
    if (car->speed > 20)
      for (const auto& w : car->AllWheelColliders())
        if (std::abs(w->GetWheelCollider()->rpm()) < 1) locked = true;
  }
  const float distance = Vector3::Distance(car->transform().position(), start);
  EXPECT_LT(distance, 45) << "braking distance";
  EXPECT_FALSE(locked);
  // DeltaAngle takes the short way round, so a heading that goes from 359 to 1 counts as 2 degrees
  // and not 358.
  EXPECT_LT(std::abs(Mathf::DeltaAngle(yaw, car->transform().eulerAngles().y)), 3);
  Input().brakeInput = 0;
}

TEST_F(Driving, BrakeAtStandstillEngagesReverseAndGasReturnsToFirst) {
  Input().brakeInput = 1;
  Seconds(0.1f);
  // The change into reverse takes time: it is under way after 0.1 s and must be finished at 1.1 s.
  EXPECT_TRUE(car->changingGear);
  Seconds(1);
  EXPECT_EQ(car->direction, -1);
  // Reverse is carried by `direction` alone, while the gear index stays at 0.
  EXPECT_EQ(car->currentGear, 0);
  Seconds(3);
  EXPECT_LT(ForwardSpeed(), -1) << "the brake pedal drives backwards in reverse";
  // Gas brakes in reverse; once slow and off the brake pedal it shifts back.
  Input().brakeInput = 0;
  Input().throttleInput = 1;
  // These four seconds have to cover slowing down from reverse, the shift back and pulling away
  // forwards.
  Seconds(4);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(ForwardSpeed(), 0.5f);
}

TEST_F(Driving, SteeringTurnsTheCar) {
  Input().throttleInput = 0.5f;
  Seconds(4);
  const float yaw = car->transform().eulerAngles().y;
  Input().steerInput = 1;
  Seconds(2);
  EXPECT_GT(Mathf::DeltaAngle(yaw, car->transform().eulerAngles().y), 20) << "a right turn";
  Input().steerInput = -1;
  Seconds(4);
  // Still measured from the heading before the first turn, so the car must undo the right turn of
  // more than 20 degrees and then go past its old heading. That is why this phase lasts 4 s and
  // the first one only 2 s.
  EXPECT_LT(Mathf::DeltaAngle(yaw, car->transform().eulerAngles().y), 0) << "and back left";
}

}  // namespace dj::test
