// ZVK_UI_Controller: one on-screen driving button (gas, brake, left, right, handbrake,
// nitrous) or, when its object has a slider, a gradual pedal. Its `input` ramps towards
// 1 while pressed and back to 0 when released (buttons), or follows the slider while it
// is held (sliders). Every touch is its own pointer, so several can be held at once.
#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Button;
class Slider;

class ZVK_UI_Controller : public ZVK_Core, public IPointerDownHandler, public IPointerUpHandler {
  DJ_TYPE(ZVK_UI_Controller, ZVK_Core)
 public:
  /// Looked up on the own object at creation.
  Ref<Button> button;
  Ref<Slider> slider;
  /// 0..1
  float input = 0;
  bool pressing = false;

  /// Ramp-up rate per second (the settings' UIButtonSensitivity).
  float Sensitivity() const;
  /// Ramp-down rate per second (the settings' UIButtonGravity).
  float Gravity() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 private:
  void ResetInput();
};

}  // namespace dj
