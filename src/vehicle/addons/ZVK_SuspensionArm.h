// ZVK_SuspensionArm: moves or swings a suspension-arm model with its wheel's travel, from
// the pose it had at start.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_WheelCollider;

class ZVK_SuspensionArm : public ZVK_Core {
  DJ_TYPE(ZVK_SuspensionArm, ZVK_Core)
 public:
  enum class SuspensionType { Position, Rotation };
  enum class Axis { X, Y, Z };

  Ref<ZVK_WheelCollider> wheelcollider;
  SuspensionType suspensionType = SuspensionType::Position;
  Axis axis = Axis::X;
  Vector3 orgPos;                      // state: local position at start
  Vector3 orgRot;                      // state: local Euler angles at start (degrees)
  float totalSuspensionDistance = 0;   // state, m: the wheel's height at start
  float offsetAngle = 30;              ///< degrees
  float angleFactor = 150;             ///< degrees per metre of travel

  /// The wheel's current centre (from its physics pose) in the wheel object's local frame,
  /// y component (m); 0 without a wheel.
  float GetSuspensionDistance();

  void Start() override;
  void Update() override;
};

DJ_ENUM(ZVK_SuspensionArm::SuspensionType, "Position", "Rotation");
DJ_ENUM(ZVK_SuspensionArm::Axis, "X", "Y", "Z");

}  // namespace dj
