// CarAIController: wheels, speed measurement, checkpoint search and the flip check, each
// physics step in that order.
#include "world/CarAIController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Quaternion.h"
#include "platform/data/ReflectLayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"

namespace dj {

// Runs an AI car once per physics step: FixedUpdate copies the wheel poses to the models, measures
// kmh, then steers, casts the sensor rays and picks a target speed. SetSpeed turns that target
// into motor or brake torque by comparing it with kmh, so the measurement has to come before the
// search. The flip check runs beside this as a sequence, with flipOverCheck_ keeping a second one
// from starting. Checkpoints and stop zones steer the car from outside through speedLimit,
// nextCheckpoint and CheckPointSearch.
DJ_REGISTER(CarAIController) {
  using C = CarAIController;
  t.Field("frontRight", &C::frontRight);
  t.Field("frontLeft", &C::frontLeft);
  t.Field("rearRight", &C::rearRight);
  t.Field("rearLeft", &C::rearLeft);
  t.Field("frontRightCollider", &C::frontRightCollider);
  t.Field("frontLeftCollider", &C::frontLeftCollider);
  t.Field("rearRightCollider", &C::rearRightCollider);
  t.Field("rearLeftCollider", &C::rearLeftCollider);
  t.Field("nextCheckpoint", &C::nextCheckpoint);
  t.Field("checks", &C::checks);
  t.Field("CheckPointSearch", &C::CheckPointSearch);
  t.Field("isCarControlledByAI", &C::isCarControlledByAI);
  t.Field("seenLayers", &C::seenLayers);
  t.Field("speedLimit", &C::speedLimit);
  t.Field("distanceFromObjects", &C::distanceFromObjects);
  t.Field("recklessnessThreshold", &C::recklessnessThreshold);
  t.Field("despawnForFlippingOver", &C::despawnForFlippingOver);
  t.Field("taxiMode", &C::taxiMode);
  t.Field("acceleration", &C::acceleration);
  t.Field("breaking", &C::breaking);
  t.State("objectDetected", &C::objectDetected);
  t.State("kmh", &C::kmh);
  t.Method("SetSpeed", &C::SetSpeed);
}

namespace {
constexpr float kRadToDeg = 180.0f / 3.14f;  // the game's own constant, not π
}

void CarAIController::Accelerate(float value) {
  if (WheelCollider* w = frontRightCollider.get()) w->motorTorque = value;
  if (WheelCollider* w = frontLeftCollider.get()) w->motorTorque = value;
}

void CarAIController::Break(float value) {
  for (WheelCollider* w : {frontRightCollider.get(), frontLeftCollider.get(), rearRightCollider.get(),
                           rearLeftCollider.get()})
    if (w) w->brakeTorque = value;
}

void CarAIController::Turn(float angle) {
  if (WheelCollider* w = frontRightCollider.get()) w->steerAngle = angle;
  if (WheelCollider* w = frontLeftCollider.get()) w->steerAngle = angle;
}

// Switches between two fixed torques and clears the opposing one, so motor and brakes do not work
// against each other. With a target of 50, a car at 48 gets the full acceleration and one at 52
// the full braking torque.
void CarAIController::SetSpeed(int target) {
  if (kmh > target) {
    Break(breaking);
    Accelerate(0);
  } else if (kmh < target) {
    Accelerate(acceleration);
    Break(0);
  }
}

void CarAIController::WheelUpdate(SceneObject* wheel, WheelCollider* collider) {
  if (!wheel || !collider) return;
  Vector3 p;
  Quaternion q;
  collider->GetWorldPose(p, q);
  wheel->transform().SetPositionAndRotation(p, q);
}

int CarAIController::SpeedToInt(float v) {
  // NaN is caught first because it fails both range comparisons below and would come out as
  // INT_MIN. It arises from 0 m over 0 ms.
  if (std::isnan(v)) return 0;
  // Casting a float outside the int range is undefined behaviour, so those values are replaced
  // before the cast.
  if (!(v < 2147483648.0f) || !(v >= -2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v);
}

void CarAIController::CalculateKMH() {
  Vector3 now = transform().position();
  // With no running stopwatch there is no earlier sample to compare with; kmh keeps its value and
  // this step just records the start point.
  if (stopwatch_.IsRunning()) {
    stopwatch_.Stop();
    float d = Vector3::Distance(now, lastPos_);
    float ms = static_cast<float>(stopwatch_.ElapsedMillisecondsComponent());
    // Metres per second times 3600 / 1000: 0.2 m in 20 ms is 10 m/s, which gives 36 km/h.
    float speed = d * 3600.0f / (ms / 1000.0f) / 1000.0f;
    kmh = SpeedToInt(speed);
  }
  lastPos_ = now;
  stopwatch_.Restart();
}

void CarAIController::SearchForCheckpoints() {
  // Leaves before touching steering, torques or objectDetected, so a car held by a stop zone keeps
  // the brakes that zone applied.
  if (!CheckPointSearch || !isCarControlledByAI) return;
  SceneObject* target = nextCheckpoint.get();
  if (!target) {
    // Nowhere to go: stand still until someone gives the car a checkpoint.
    objectDetected = false;
    SetSpeed(0);
    return;
  }
  Vector3 p = transform().InverseTransformPoint(target->transform().position());
  float r = p.magnitude();
  float pitch = 0;
  // On top of the checkpoint there is no direction to divide out, so the last steering angle is
  // kept.
  if (r > 1e-5f) {
    // The sideways share of the direction gives the angle: a checkpoint at local (3, 0, 4) has r =
    // 5 and steers about 37° to the right.
    steerAngle_ = std::asin(std::clamp(p.x / r, -1.0f, 1.0f)) * kRadToDeg;
    pitch = -std::asin(std::clamp(p.y / r, -1.0f, 1.0f)) * kRadToDeg;
  }
  Turn(steerAngle_);
  // The square wraps like 32-bit integer arithmetic.
  auto sq = static_cast<int32_t>(static_cast<uint32_t>(kmh) * static_cast<uint32_t>(kmh));
  // The rays grow with the square of the speed, like a braking distance: at 50 km/h they reach 2 +
  // 2500 / 100 = 27 m with the default base length.
  float length = distanceFromObjects + static_cast<float>(sq) / 100.0f;
  int hits = 0;
  Quaternion look = Quaternion::Euler(pitch, steerAngle_, 0);
  for (const Ref<SceneObject>& s : checks) {
    SceneObject* sensor = s.get();
    if (!sensor) continue;
    // The sensors turn with the steering, so the rays look toward the checkpoint rather than
    // straight ahead.
    sensor->transform().SetLocalRotation(look);
    if (length > 0 && Physics::Raycast(sensor->transform().position(), sensor->transform().forward(), length,
                                       seenLayers, QueryTriggerInteraction::Ignore))
      ++hits;
  }
  if (hits > 0) {
    SetSpeed(0);
    // Stop zones read this flag and leave the speed alone while it is set, so they cannot release
    // a car that is braking for an obstacle.
    objectDetected = true;
    return;
  }
  objectDetected = false;
  // A limit of 0 means stop and gets no recklessness added. A sum of exactly 0, such as 30 with a
  // threshold of -30, falls back to the plain limit instead of halting the car.
  int goal = speedLimit == 0 ? 0 : (speedLimit + recklessnessThreshold == 0 ? speedLimit : speedLimit + recklessnessThreshold);
  SetSpeed(goal);
}

bool CarAIController::isCarFlipedOver() const {
  float roll = transform().eulerAngles().z;
  // Maps 0..360 to -180..180 so that both sides compare alike: 350 becomes -10 (upright), 300
  // becomes -60 (flipped).
  if (roll > 180) roll -= 360;
  return roll > 30 || roll < -30;
}

void CarAIController::FixedUpdate() {
  WheelUpdate(frontRight.get(), frontRightCollider.get());
  WheelUpdate(frontLeft.get(), frontLeftCollider.get());
  WheelUpdate(rearRight.get(), rearRightCollider.get());
  WheelUpdate(rearLeft.get(), rearLeftCollider.get());
  CalculateKMH();
  SearchForCheckpoints();
  if (despawnForFlippingOver && !flipOverCheck_) {
    // Set before the sequence starts, so the following physics steps do not start another.
    flipOverCheck_ = true;
    StartSequence(CheckForFlippingOver());
  }
}

void CarAIController::OnDisable() {
  flipOverCheck_ = false;  // the check ended with the component
  stopwatch_.Reset();
}

// One check: sample at once, then ten more times a second apart; destroyed when every
// sample saw the car on its side. Then a 10 s pause. The sequence loops (one per car for
// its life) instead of being started anew each round, so the steady state allocates
// nothing; the next round begins at the first physics step after the pause's frame.
Sequence CarAIController::CheckForFlippingOver() {
  while (despawnForFlippingOver) {
    bool deleteCar = isCarFlipedOver();
    if (deleteCar) {
      for (int i = 0; i < 10; ++i) {
        // One upright sample spares the car for this round, though the remaining waits still run
        // out.
        if (!isCarFlipedOver()) deleteCar = false;
        co_await WaitForSeconds(1);
      }
      if (deleteCar) {
        Log::Info("World", "Car " + gameObject()->name() + " destroyed for flipping over.");
        Destroy(gameObject());
        co_return;
      }
    }
    co_await WaitForSeconds(10);
    co_await NextFrame();
    co_await WaitForFixedUpdate();
  }
  // Reached when despawnForFlippingOver was switched off; clearing the flag lets FixedUpdate start
  // a new check if it is switched on again.
  flipOverCheck_ = false;
}

}  // namespace dj
