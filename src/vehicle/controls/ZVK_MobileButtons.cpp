// ZVK_MobileButtons: layouts of the on-screen controls and their values into the mobile
// input record.
#include "vehicle/controls/ZVK_MobileButtons.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controls/ZVK_UI_Controller.h"
#include "vehicle/controls/ZVK_UI_Joystick.h"
#include "vehicle/controls/ZVK_UI_SteeringWheelController.h"

namespace dj {

// Runs the on-screen driving controls in a fixed order each frame: the layout from the settings
// shows, hides and moves the controls, their values are read, and the results go into the static
// mobile record. The order matters because a hidden control reads as 0, so the layout decides
// which steering sources count. Switching mobile control on or off, or changing the vehicle, shows
// or hides the whole set; while mobile control is on, the next layout pass narrows it again.
DJ_REGISTER(ZVK_MobileButtons) {
  using B = ZVK_MobileButtons;
  t.Field("gasButton", &B::gasButton);
  t.Field("gradualGasButton", &B::gradualGasButton);
  t.Field("brakeButton", &B::brakeButton);
  t.Field("leftButton", &B::leftButton);
  t.Field("rightButton", &B::rightButton);
  t.Field("handbrakeButton", &B::handbrakeButton);
  t.Field("NOSButton", &B::NOSButton);
  t.Field("NOSButtonSteeringWheel", &B::NOSButtonSteeringWheel);
  t.Field("useGradualThrottle", &B::useGradualThrottle);
  t.Field("steeringWheel", &B::steeringWheel);
  t.Field("joystick", &B::joystick);
  t.State("lastUseGradualThrottle", &B::lastUseGradualThrottle);
  t.State("throttleInput", &B::throttleInput);
  t.State("brakeInput", &B::brakeInput);
  t.State("leftInput", &B::leftInput);
  t.State("rightInput", &B::rightInput);
  t.State("steeringWheelInput", &B::steeringWheelInput);
  t.State("handbrakeInput", &B::handbrakeInput);
  t.State("gyroInput", &B::gyroInput);
  t.State("joystickInput", &B::joystickInput);
  t.State("boostInput", &B::boostInput);
  t.State("canUseNos", &B::canUseNos);
  t.State("orgBrakeButtonPos", &B::orgBrakeButtonPos);
  t.Method("CheckMobileButtons", &B::CheckMobileButtons);
}

namespace {

SceneObject* ObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }

template <class T>
SceneObject* ObjectOf(const Ref<T>& r) {
  return ObjectOf(static_cast<Component*>(r.get()));
}

/// Switches a control only when its state differs; a missing control is skipped.
template <class T>
void Show(const Ref<T>& r, bool visible) {
  SceneObject* o = ObjectOf(r);
  if (o && o->activeSelf() != visible) o->SetActive(visible);
}

// Tests the whole hierarchy, unlike Show, which compares the object's own flag: a control under a
// hidden parent counts as not visible even though it is switched on itself.
template <class T>
bool Visible(const Ref<T>& r) {
  SceneObject* o = ObjectOf(r);
  return o && o->activeInHierarchy();
}

}  // namespace

float ZVK_MobileButtons::GetInput(const ZVK_UI_Controller* button) {
  if (!button || !button->gameObject()->activeInHierarchy()) return 0;
  return button->input;
}

void ZVK_MobileButtons::OnEnable() {
  // A vehicle change shows all controls again while mobile control is on. The callback captures
  // this, so OnDisable has to remove it under the same owner.
  ZVK_SceneManager::OnVehicleChanged.Add([this] { CheckMobileButtons(); }, this);
}

void ZVK_MobileButtons::OnDisable() { ZVK_SceneManager::OnVehicleChanged.RemoveAll(this); }

void ZVK_MobileButtons::Start() {
  // Rects from the scene file are placed by the layout pass; place them now.
  Canvas::ForceUpdateCanvases();
  // Recorded after the forced layout and before any layout moves the button, so it is the position
  // the other layouts return to. ApplyLayout takes a zero vector as nothing recorded.
  if (brakeButton) orgBrakeButtonPos = brakeButton->transform().position();
  CheckMobileButtons();
}

void ZVK_MobileButtons::CheckMobileButtons() {
  // Remembering the setting here lets Update detect a switch by comparison and run this once per
  // change, not every frame.
  lastEnabled_ = Settings()->mobileControllerEnabled;
  if (lastEnabled_) {
    EnableButtons();
  } else {
    DisableButtons();
  }
}

void ZVK_MobileButtons::EnableButtons() {
  // Exactly one of the two throttle buttons is shown, matching the one Update reads.
  Show(gradualGasButton, useGradualThrottle);
  Show(gasButton, !useGradualThrottle);
  Show(leftButton, true);
  Show(rightButton, true);
  Show(brakeButton, true);
  Show(steeringWheel, true);
  Show(handbrakeButton, true);
  Show(NOSButton, true);
  Show(NOSButtonSteeringWheel, true);
  Show(joystick, true);
}

void ZVK_MobileButtons::DisableButtons() {
  Show(gasButton, false);
  Show(gradualGasButton, false);
  Show(leftButton, false);
  Show(rightButton, false);
  Show(brakeButton, false);
  Show(steeringWheel, false);
  Show(handbrakeButton, false);
  Show(NOSButton, false);
  Show(NOSButtonSteeringWheel, false);
  Show(joystick, false);
}

void ZVK_MobileButtons::TiltOff() {
  ZVK_InputManager* manager = ZVK_InputManager::Instance();
  // The flag limits the sensor switch to the first call after the tilt layout, since the other
  // layouts call this every frame. The tilt value is cleared on every call, otherwise its last
  // value would stay in the steering sum.
  if (manager && manager->gyroUsed) {
    manager->gyroUsed = false;
    if (Input::gyroscopePresent() && Input::accelerometerPresent()) Input::SetAccelerometerEnabled(false);
  }
  gyroInput = 0;
}

void ZVK_MobileButtons::ApplyLayout() {
  using MC = ZVK_Settings::MobileController;
  const MC layout = Settings()->mobileController;
  const bool hasOrgPos = orgBrakeButtonPos != Vector3::zero();
  auto brakeBack = [&] {
    if (brakeButton && hasOrgPos) brakeButton->transform().SetPosition(orgBrakeButtonPos);
  };
  switch (layout) {
    case MC::TouchScreen:
      TiltOff();
      Show(steeringWheel, false);
      Show(NOSButton, canUseNos);
      Show(joystick, false);
      // A hidden left button means another layout was active, so the brake button is moved back on
      // that change only. The test has to come before Show, which would make it false.
      if (leftButton && !leftButton->gameObject()->activeSelf()) {
        brakeBack();
        Show(leftButton, true);
      }
      Show(rightButton, true);
      break;
    case MC::Gyro: {
      ZVK_InputManager* manager = ZVK_InputManager::Instance();
      if (manager && !manager->gyroUsed) {
        manager->gyroUsed = true;
        if (Input::accelerometerPresent()) Input::SetAccelerometerEnabled(true);
      }
      // A device without tilt sensors steers by 0; its buttons still work.
      if (Input::gyroscopePresent() && Input::accelerometerPresent()) {
        // Moves part of the way to the scaled tilt each frame to smooth sensor noise. With a
        // target of 0.5 and a frame of 0.02 s the factor is 0.1, so the value goes from 0 to 0.05
        // and then to 0.095.
        gyroInput = Mathf::Lerp(gyroInput, Input::acceleration().x * Settings()->gyroSensitivity,
                                Time::deltaTime() * 5.0f);
      } else {
        gyroInput = 0;
      }
      Show(steeringWheel, false);
      Show(NOSButton, canUseNos);
      Show(joystick, false);
      Show(leftButton, false);
      Show(rightButton, false);
      // The left button is hidden in this layout, and the brake button takes over its place. This
      // needs the recorded original position to be undone later.
      if (brakeButton && leftButton) brakeButton->transform().SetPosition(leftButton->transform().position());
      break;
    }
    case MC::SteeringWheel:
      TiltOff();
      if (steeringWheel && !steeringWheel->gameObject()->activeSelf()) Show(steeringWheel, true);
      brakeBack();
      Show(NOSButton, false);
      Show(NOSButtonSteeringWheel, canUseNos);
      Show(joystick, false);
      Show(leftButton, false);
      Show(rightButton, false);
      break;
    case MC::Joystick:
      TiltOff();
      Show(steeringWheel, false);
      Show(NOSButton, canUseNos);
      if (joystick && !joystick->gameObject()->activeSelf()) {
        Show(joystick, true);
        brakeBack();
      }
      Show(leftButton, false);
      Show(rightButton, false);
      break;
  }
}

void ZVK_MobileButtons::Update() {
  const bool enabledNow = Settings()->mobileControllerEnabled;
  // Switched on or off while running: show or hide everything once.
  if (enabledNow != lastEnabled_) CheckMobileButtons();
  if (!enabledNow) return;

  // Has to run before the reads below, which return 0 for controls that the layout has hidden.
  ApplyLayout();
  throttleInput = GetInput(useGradualThrottle ? gradualGasButton.get() : gasButton.get());
  brakeInput = GetInput(brakeButton.get());
  leftInput = GetInput(leftButton.get());
  rightInput = GetInput(rightButton.get());
  handbrakeInput = GetInput(handbrakeButton.get());
  // The two boost buttons are alternatives for one request, so their sum is capped: 1 and 1 give
  // 1.
  const float b = Mathf::Clamp01(GetInput(NOSButton.get()) + GetInput(NOSButtonSteeringWheel.get()));
  boostInput = b;
  // Boost also presses the throttle: a pedal at 0.3 with boost at 0.5 gives 0.8, and full boost
  // gives full throttle without the pedal.
  throttleInput = Mathf::Clamp01(throttleInput + b);
  steeringWheelInput = Visible(steeringWheel) ? steeringWheel->input : 0.0f;
  joystickInput = Visible(joystick) ? joystick->InputHorizontal() : 0.0f;
  // The throttle buttons are not touched by ApplyLayout, so a change of pedal type while running
  // is applied here, once per change.
  if (useGradualThrottle != lastUseGradualThrottle) {
    Show(gasButton, !useGradualThrottle);
    Show(gradualGasButton, useGradualThrottle);
  }
  lastUseGradualThrottle = useGradualThrottle;
  SetMobileInputs();
}

void ZVK_MobileButtons::SetMobileInputs() {
  ZVK_SceneManager* manager = ZVK_SceneManager::Existing();
  ZVK_CarControllerV4* vehicle = manager ? manager->activePlayerVehicle.get() : nullptr;
  // Worked out after the layout has run, so the boost buttons follow a change of vehicle one frame
  // later. Without a manager or an active vehicle it is false and the layouts hide their boost
  // button.
  canUseNos = vehicle && vehicle->useNOS;
  mobileInputs.throttleInput = throttleInput;
  mobileInputs.brakeInput = brakeInput;
  // Left and right are separate positive values, so 0.8 right with 0.3 left steers 0.5 to the
  // right, and equal presses cancel. Sources that are hidden or switched off add 0, which lets one
  // sum serve all layouts.
  mobileInputs.steerInput = rightInput - leftInput + steeringWheelInput + gyroInput + joystickInput;
  mobileInputs.handbrakeInput = handbrakeInput;
  mobileInputs.boostInput = boostInput;
}

}  // namespace dj
