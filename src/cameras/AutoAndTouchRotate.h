// AutoAndTouchRotate: spins its object (a vehicle on display, say) steadily about a world
// axis, and a one-finger swipe turns it further. The spin runs on scaled time and never
// pauses for the finger; swipes turn it also while the game is paused.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class AutoAndTouchRotate : public Component {
  DJ_TYPE(AutoAndTouchRotate, Component)
 public:
  float autoRotationSpeed = 20;     ///< degrees per second
  float touchRotationSpeed = 0.2f;  ///< degrees per pixel of horizontal swipe (right turns negative)
  Vector3 rotationAxis{0, 1, 0};    ///< world axis of both turns

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
