// ZVK_HoodCamera: the hood mount point of a vehicle for the chase camera's first-person
// mode. A jointed hood point is tied to the vehicle's body at creation; its shake fix
// re-seats the point's body interpolation after the rig has been mounted.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_HoodCamera : public ZVK_Core {
  DJ_TYPE(ZVK_HoodCamera, ZVK_Core)
 public:
  /// With a joint that has no connected body: connects it to the rigid body of the vehicle
  /// above. Without such a vehicle: one error line, and the joint and rigid body go.
  void Awake() override;

  /// Starts the shake fix: when the hood point has a rigid body, wait one physics step,
  /// switch its interpolation off, wait another step, switch interpolation on. Nothing
  /// while the component is inactive.
  void FixShake();

 private:
  Sequence FixShakeSteps();
};

}  // namespace dj
