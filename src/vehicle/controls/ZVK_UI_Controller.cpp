// ZVK_UI_Controller: press state and ramped value of an on-screen driving button.
#include "vehicle/controls/ZVK_UI_Controller.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Pointer events only set or clear `pressing`; LateUpdate turns that flag into `input` once per
// frame. A slider, when present, supplies the value directly; otherwise the value ramps at the two
// rates from the settings. Enabling and disabling both reset the state, so a press held while the
// object is switched off does not carry over.
DJ_REGISTER(ZVK_UI_Controller) {
  using C = ZVK_UI_Controller;
  t.State("button", &C::button);
  t.State("slider", &C::slider);
  t.State("input", &C::input);
  t.State("pressing", &C::pressing);
}

float ZVK_UI_Controller::Sensitivity() const { return Settings()->UIButtonSensitivity; }
float ZVK_UI_Controller::Gravity() const { return Settings()->UIButtonGravity; }

void ZVK_UI_Controller::Awake() {
  button = GetComponent<Button>();
  slider = GetComponent<Slider>();
}

void ZVK_UI_Controller::ResetInput() {
  input = 0;
  pressing = false;
  if (Slider* s = slider.get()) s->SetValueWithoutNotify(0);
}

void ZVK_UI_Controller::OnEnable() { ResetInput(); }
void ZVK_UI_Controller::OnDisable() { ResetInput(); }

void ZVK_UI_Controller::OnPointerDown(PointerEventData&) { pressing = true; }
void ZVK_UI_Controller::OnPointerUp(PointerEventData&) { pressing = false; }

void ZVK_UI_Controller::LateUpdate() {
  const float dt = Time::deltaTime();
  Button* b = button.get();
  Slider* s = slider.get();
  if (b && !b->IsInteractable()) {
    pressing = false;
    input = 0;
  }
  if (s && !s->IsInteractable()) {
    pressing = false;
    input = 0;
    s->SetValueWithoutNotify(0);
  }
  if (s) {
    if (pressing) {
      input = s->value;
    } else {
      input = 0;
      s->SetValueWithoutNotify(0);
    }
  } else {
    // With a sensitivity of 5, a 0.02 s frame adds 0.1, so a full press takes ten frames; the
    // clamp below stops overshoot at both ends.
    input += pressing ? dt * Sensitivity() : -dt * Gravity();
  }
  input = Mathf::Clamp01(input);
}

}  // namespace dj
