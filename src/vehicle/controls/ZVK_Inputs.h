// ZVK_Inputs: the driver input record the input manager fills every frame and every
// vehicle's input stage reads (pedals, steering, clutch, handbrake, nitrous, gear and
// camera orbit/zoom values).
#pragma once

#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

struct ZVK_Inputs {
  DJ_RECORD(ZVK_Inputs)
  float throttleInput = 0;   ///< 0..1
  float brakeInput = 0;      ///< 0..1
  float steerInput = 0;      ///< -1..1, negative left
  float clutchInput = 0;     ///< 0..1, 1 = clutch fully open
  float handbrakeInput = 0;  ///< 0..1
  float boostInput = 0;      ///< 0..1, nitrous request
  int gearInput = 0;
  float orbitX = 0;
  float orbitY = 0;
  Vector2 scroll{};
};

}  // namespace dj
