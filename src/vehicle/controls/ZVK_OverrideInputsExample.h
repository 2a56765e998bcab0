// ZVK_OverrideInputsExample: a sample that drives a vehicle from five sliders (throttle,
// brake, steering, handbrake, nitrous) by overriding its inputs, with a status label.
#pragma once

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/controls/ZVK_Inputs.h"

namespace dj {

class Slider;
class Text;

class ZVK_OverrideInputsExample : public ZVK_Core {
  DJ_TYPE(ZVK_OverrideInputsExample, ZVK_Core)
 public:
  /// Follow the scene manager's active player vehicle.
  bool takePlayerVehicle = true;
  Ref<ZVK_CarControllerV4> targetVehicle;
  Ref<Slider> throttle, brake, steering, handbrake, nos;
  Ref<Text> statusText;
  ZVK_Inputs newInputs;
  bool overrideNow = false;

  void Update() override;
  void EnableOverride();
  void DisableOverride();
};

}  // namespace dj
