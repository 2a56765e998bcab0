// The traffic car: speed targets from limit and recklessness, steering at the checkpoint,
// braking for sensor hits, the flip removal, and driving on real wheel colliders.
#include <gtest/gtest.h>

#include <limits>

#include "TrafficFixture.h"
#include "platform/core/math/Quaternion.h"

namespace dj::test {
namespace {

// One step of the checkpoint search with the car's measured speed set by hand: which torque
// is on. `kmh` at the target leaves the previous torques in place.
struct TargetCase {
  int limit, reckless, kmh;
  enum { Drive, Brake, Keep } expect;
};

class TrafficCar : public TrafficTest {};

TEST_F(TrafficCar, SpeedTargetFromLimitAndRecklessness) {
  const TargetCase cases[] = {
      {0, 20, 1, TargetCase::Brake},    // limit 0 brakes whatever the recklessness
      {0, 20, 0, TargetCase::Keep},
      {30, 5, 34, TargetCase::Drive},   // target 35
      {30, 5, 36, TargetCase::Brake},
      {30, 5, 35, TargetCase::Keep},
      {30, -30, 29, TargetCase::Drive}, // limit + recklessness 0: the limit itself
      {30, -30, 31, TargetCase::Brake},
      {30, -10, 21, TargetCase::Brake}, // target 20
  };
  CarAIController* car = Car("Car", {0, 0, 0});
  SceneObject* cp = Checkpoint("Ahead", {0, 1, 100}, 0)->gameObject();
  car->nextCheckpoint = cp;
  auto* fl = car->frontLeftCollider.get();
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " + " << c.reckless << " at " << c.kmh);
    fl->motorTorque = 7;
    fl->brakeTorque = 9;  // marks: a kept torque keeps these
    car->speedLimit = c.limit;
    car->recklessnessThreshold = c.reckless;
    car->kmh = c.kmh;
    car->SearchForCheckpoints();
    EXPECT_FALSE(car->objectDetected);
    switch (c.expect) {
      case TargetCase::Drive: EXPECT_EQ(fl->motorTorque, 500); EXPECT_EQ(fl->brakeTorque, 0); break;
      case TargetCase::Brake: EXPECT_EQ(fl->motorTorque, 0); EXPECT_EQ(fl->brakeTorque, 700); break;
      case TargetCase::Keep: EXPECT_EQ(fl->motorTorque, 7); EXPECT_EQ(fl->brakeTorque, 9); break;
    }
  }
}

TEST_F(TrafficCar, SteersStraightAtTheCheckpointAndHoldsWhenSearchIsOff) {
  CarAIController* car = Car("Car", {0, 0, 0});
  SceneObject* cp = Checkpoint("Target", {0, 0, 50}, 30)->gameObject();
  car->nextCheckpoint = cp;
  car->SearchForCheckpoints();
  EXPECT_NEAR(car->steerAngle(), 0, 1e-4);
  cp->transform().SetPosition({20, 0, 0});  // p.x = r: asin(1) × 180 / 3.14
  car->SearchForCheckpoints();
  EXPECT_NEAR(car->steerAngle(), 90.0457f, 1e-3);
  EXPECT_NEAR(car->frontRightCollider->steerAngle, 90.0457f, 1e-3);
  // Search off: steering, torques and sensors stay as they are.
  SceneObject* sensor = car->checks[0].get();
  Quaternion aim = sensor->transform().localRotation();
  car->CheckPointSearch = false;
  car->frontLeftCollider->motorTorque = 3;
  cp->transform().SetPosition({-20, 5, 0});
  car->SearchForCheckpoints();
  EXPECT_NEAR(car->steerAngle(), 90.0457f, 1e-3);
  EXPECT_EQ(car->frontLeftCollider->motorTorque, 3);
  EXPECT_EQ(Quaternion::Angle(sensor->transform().localRotation(), aim), 0);
}

TEST_F(TrafficCar, MeasuredSpeedConversionMatchesItsIntegerRules) {
  EXPECT_EQ(CarAIController::SpeedToInt(41.9f), 41);
  EXPECT_EQ(CarAIController::SpeedToInt(-3.7f), -3);
  EXPECT_EQ(CarAIController::SpeedToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
  EXPECT_EQ(CarAIController::SpeedToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// On real wheels: the car reaches its target and holds near it; recklessness adds to it.
// The speed is measured over the real time between physics steps (a 60 Hz frame holds zero
// or one 50 Hz step), which reads high after short intervals, so the car brakes early and
// cruises at about 0.8 of its target.
TEST_F(TrafficCar, KeepsTheSpeedLimitPlusRecklessness) {
  Floor(2000);
  struct Case { int limit, reckless; } cases[] = {{30, 0}, {30, 20}};
  float x = -20;
  std::vector<CarAIController*> cars;
  for (const Case& c : cases) {
    CarAIController* car = Car("Car", {x, 0.1f, -900});
    car->nextCheckpoint = Checkpoint("Far", {x, 1, 900}, c.limit)->gameObject();
    car->speedLimit = c.limit;
    car->recklessnessThreshold = c.reckless;
    cars.push_back(car);
    x += 40;
  }
  Seconds(12);
  float z0[2] = {Z(cars[0]), Z(cars[1])};
  Seconds(4);
  for (size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(i);
    float target = static_cast<float>(cases[i].limit + cases[i].reckless);
    float mean = (Z(cars[i]) - z0[i]) / 4 * 3.6f;
    EXPECT_GT(mean, 0.7f * target);
    EXPECT_LT(mean, 1.05f * target);
    EXPECT_NEAR(cars[i]->transform().position().x, i == 0 ? -20 : 20, 1.0f);  // kept its lane
  }
  EXPECT_EQ(Problems(), "");
}

// Two sensors; an obstacle in front of one of them is enough to stop the car. Once it is
// gone, the car drives on.
TEST_F(TrafficCar, StopsForASensorHitAndGoesOnWhenClear) {
  Floor();
  CarAIController* car = Car("Car", {0, 0.1f, -100}, 2);
  car->nextCheckpoint = Checkpoint("Far", {0, 1, 250}, 40)->gameObject();
  car->speedLimit = 40;
  SceneObject* wall = Block("Obstacle", {-1.0f, 1, -40}, {1.2f, 2, 1});  // only the left sensor's line
  Seconds(14);
  EXPECT_TRUE(car->objectDetected);
  EXPECT_LT(Speed(car), 1.0f);
  EXPECT_LT(Z(car), -42);
  Destroy(wall);
  Seconds(4);
  EXPECT_FALSE(car->objectDetected);
  EXPECT_GT(Speed(car), 10.0f);
}

// A car rolled 35° is removed after its ten one-second samples all saw it on its side; one
// that was upright at any sample lives on and is tested again about ten seconds later.
TEST_F(TrafficCar, FlipRemovalAfterTenSamples) {
  struct Case { bool rightsItself; } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rightsItself);
    FreshScene();
    log.Clear();
    SceneObject* o = scene().CreateObject("Rolled Car");
    o->transform().SetRotation(Quaternion::Euler(0, 0, c.rightsItself ? -35.0f : 35.0f));
    Ref<CarAIController> car = o->AddComponent<CarAIController>();
    Frames(2);
    ASSERT_TRUE(car->flipOverCheck());
    if (c.rightsItself) {
      Seconds(4.5);
      o->transform().SetRotation(Quaternion::identity());
      Seconds(1);
      o->transform().SetRotation(Quaternion::Euler(0, 0, -35));
    }
    Seconds(10.5);
    if (!c.rightsItself) {
      ASSERT_FALSE(car) << "removed after ten seconds";
      EXPECT_TRUE(log.Contains("Car Rolled Car destroyed for flipping over."));
      continue;
    }
    ASSERT_TRUE(car);
    EXPECT_FALSE(log.Contains("destroyed"));
    Seconds(20.5);  // the next check (about 10 s after the first ended) sees it on its side
    EXPECT_FALSE(car);
  }
}

}  // namespace
}  // namespace dj::test
