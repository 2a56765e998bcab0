// FloatAndPulse: bobs an object up and down about its start height, pulses its scale
// and spins it, all from the scaled time since start.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class FloatAndPulse : public Component {
  DJ_TYPE(FloatAndPulse, Component)
 public:
  float floatSpeed = 2;                 ///< rad/s of the bob
  float floatHeight = 0.5f;             ///< m above and below the start height
  float scaleSpeed = 2;                 ///< rad/s of the pulse
  float scaleAmount = 0.1f;             ///< added to each axis of the scale at the pulse's peak
  Vector3 rotationSpeed{0, 50, 0};      ///< degrees per second, Euler, in the object's frame

  // State, taken before the first frame.
  Vector3 startPos{};
  Vector3 startScale{1, 1, 1};

 public:  // lifecycle
  void Start() override;
  void Update() override;
};

}  // namespace dj
