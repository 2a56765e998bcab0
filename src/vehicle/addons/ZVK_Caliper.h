// ZVK_Caliper: keeps a brake-caliper model with its wheel (suspension travel, steering,
// caster and camber) without spinning with it. The caliper moves under a pivot object it
// makes below the wheel's collider object.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Quaternion.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_WheelCollider;

class ZVK_Caliper : public ZVK_Core {
  DJ_TYPE(ZVK_Caliper, ZVK_Core)
 public:
  Ref<ZVK_WheelCollider> wheelCollider;
  Ref<SceneObject> newPivot;                              // state: "Pivot_" + the caliper's name
  Quaternion defLocalRotation = Quaternion::identity();   // state

  /// Without a wheel: one error naming the caliper and the component disables itself.
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace dj
