// ZVK_MobileButtons: the on-screen driving controls on the driving canvas. Each frame it
// applies the layout chosen in the settings (touch buttons, tilt, steering wheel or
// joystick), reads every control into the process-wide `mobileInputs` record, which the
// input manager copies into the vehicles' record while mobile control is enabled.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/controls/ZVK_Inputs.h"

namespace dj {

class ZVK_UI_Controller;
class ZVK_UI_SteeringWheelController;
class ZVK_UI_Joystick;

class ZVK_MobileButtons : public ZVK_Core {
  DJ_TYPE(ZVK_MobileButtons, ZVK_Core)
 public:
  Ref<ZVK_UI_Controller> gasButton, gradualGasButton, brakeButton, leftButton, rightButton, handbrakeButton, NOSButton,
      NOSButtonSteeringWheel;
  /// Use the slider pedal `gradualGasButton` instead of `gasButton`.
  bool useGradualThrottle = false;
  bool lastUseGradualThrottle = false;
  Ref<ZVK_UI_SteeringWheelController> steeringWheel;
  Ref<ZVK_UI_Joystick> joystick;

  /// The record the input manager reads; lives for the process and keeps its last values
  /// while mobile control is off.
  static inline ZVK_Inputs mobileInputs;

  float throttleInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, steeringWheelInput = 0, handbrakeInput = 0,
        gyroInput = 0, joystickInput = 0;
  float boostInput = 1;
  bool canUseNos = false;
  /// World position of the brake button before the first frame (zero: none).
  Vector3 orgBrakeButtonPos;

  /// 0 when the button is missing or inactive, else its input.
  static float GetInput(const ZVK_UI_Controller* button);
  void SetMobileInputs();
  /// Shows every control while mobile control is enabled in the settings, else hides them.
  void CheckMobileButtons();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void EnableButtons();
  void DisableButtons();
  void ApplyLayout();
  void TiltOff();
  bool lastEnabled_ = false;
};

}  // namespace dj
