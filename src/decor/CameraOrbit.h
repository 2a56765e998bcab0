// CameraOrbit: circles its object around a target at a fixed distance, keeping its own
// height, and turns it to face the target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class CameraOrbit : public Component {
  DJ_TYPE(CameraOrbit, Component)
 public:
  Ref<SceneObject> target;       ///< none: nothing happens
  float distance = 10;           ///< m from the target in the ground plane
  float orbitSpeed = 10;         ///< rad/s
  Vector3 orbitAxis{0, 1, 0};    ///< kept for scene data; the orbit is always about world up

  // State.
  float currentAngle = 0;  ///< rad, from the target's +x towards +z

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
