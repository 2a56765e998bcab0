// CarAIController: one AI traffic car on four plain wheel colliders. It steers its front
// wheels straight at `nextCheckpoint`, measures its speed from travelled distance over real
// time, keeps a speed target with a fixed motor or brake torque, brakes for anything its
// sensor rays hit, and removes itself after lying on its side for about ten seconds.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Vector.h"
#include "platform/device/Stopwatch.h"

namespace dj {

class WheelCollider;

class CarAIController : public Component {
  DJ_TYPE(CarAIController, Component)
 public:
  Ref<SceneObject> frontRight, frontLeft, rearRight, rearLeft;  ///< visible wheel models
  Ref<WheelCollider> frontRightCollider, frontLeftCollider, rearRightCollider, rearLeftCollider;
  Ref<SceneObject> nextCheckpoint;             ///< the checkpoint the car drives to
  std::vector<Ref<SceneObject>> checks{{}};    ///< sensor points (empty entries are skipped)
  bool CheckPointSearch = true;                ///< false: no steering, torques kept
  bool objectDetected = false;                 ///< output: a sensor ray hit something this step
  bool isCarControlledByAI = true;             ///< false: the same as CheckPointSearch off
  LayerMask seenLayers = LayerMask::All();     ///< what the sensor rays hit
  int kmh = 0;                                 ///< measured speed, km/h (output)
  int speedLimit = 0;                          ///< km/h, set by checkpoints
  float distanceFromObjects = 2;               ///< m, base length of the sensor rays
  int recklessnessThreshold = 0;               ///< km/h added to a non-zero limit
  bool despawnForFlippingOver = true;
  bool taxiMode = false;                       ///< checkpoints follow the TaxiScript's route
  float acceleration = 100;                    ///< N·m on each front wheel when speeding up
  float breaking = 1000;                       ///< N·m on every wheel when slowing down

  void Accelerate(float value);
  void Break(float value);
  void Turn(float angle);
  /// One step of speed keeping: brake above `target` km/h, drive below, keep torques when equal.
  void SetSpeed(int target);
  void WheelUpdate(SceneObject* wheel, WheelCollider* collider);
  void CalculateKMH();
  void SearchForCheckpoints();
  /// Roll beyond ±30°.
  bool isCarFlipedOver() const;

  float steerAngle() const { return steerAngle_; }
  bool flipOverCheck() const { return flipOverCheck_; }
  /// The km/h a plain float speed converts to, as the measurement does: truncated toward zero,
  /// NaN → 0, +∞ and values beyond the int range → INT_MIN.
  static int SpeedToInt(float kmh);

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  Sequence CheckForFlippingOver();
  Stopwatch stopwatch_;
  Vector3 lastPos_{};
  float steerAngle_ = 0;
  bool flipOverCheck_ = false;
};

}  // namespace dj
