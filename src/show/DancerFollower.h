// DancerFollower: a dancer figure that trails the DJ vehicle smoothly, keeping an offset
// in the vehicle's frame and facing the vehicle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class DancerFollower : public Component {
  DJ_TYPE(DancerFollower, Component)
 public:
  Ref<SceneObject> targetVehicle;  ///< none: the dancer stays where it is
  Vector3 offset{0, 0, 0};         ///< m, in the vehicle's frame (turned, not scaled)
  float followSpeed = 3;           ///< per second: the share of the gap closed

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
