// LiftBedControl: tilts a lift bed about its x axis between two angles by a 0..1 amount.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class LiftBedControl : public Component {
  DJ_TYPE(LiftBedControl, Component)
 public:
  Ref<SceneObject> liftBed;  ///< none: nothing happens
  float minAngle = 0;        ///< degrees about x at tilt 0
  float maxAngle = -75;      ///< degrees about x at tilt 1
  float tilt = 0;            ///< 0..1 (clamped)

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
