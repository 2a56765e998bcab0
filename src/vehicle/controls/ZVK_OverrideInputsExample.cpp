// ZVK_OverrideInputsExample: slider values into a vehicle's overridden input record.
#include "vehicle/controls/ZVK_OverrideInputsExample.h"

#include "platform/core/Reflect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Copies slider values into its own input record every frame and, while the override is on, writes
// that record and the override flag into the target vehicle. The enable and disable methods switch
// this on and off, and a label shows the vehicle's flag.
DJ_REGISTER(ZVK_OverrideInputsExample) {
  using E = ZVK_OverrideInputsExample;
  t.Field("takePlayerVehicle", &E::takePlayerVehicle);
  t.Field("targetVehicle", &E::targetVehicle);
  t.Field("throttle", &E::throttle);
  t.Field("brake", &E::brake);
  t.Field("steering", &E::steering);
  t.Field("handbrake", &E::handbrake);
  t.Field("nos", &E::nos);
  t.Field("statusText", &E::statusText);
  t.State("newInputs", &E::newInputs);
  t.State("overrideNow", &E::overrideNow);
  t.Method("EnableOverride", &E::EnableOverride);
  t.Method("DisableOverride", &E::DisableOverride);
}

namespace {
// An unassigned slider counts as 0, so a panel may leave controls out.
float ValueOf(const Ref<Slider>& s) { return s ? s->value : 0.0f; }
}  // namespace

void ZVK_OverrideInputsExample::Update() {
  newInputs.throttleInput = ValueOf(throttle);
  newInputs.brakeInput = ValueOf(brake);
  // Slider values are passed on unscaled and unclamped, so the steering slider has to span -1 to 1
  // and the others 0 to 1.
  newInputs.steerInput = ValueOf(steering);
  newInputs.handbrakeInput = ValueOf(handbrake);
  newInputs.boostInput = ValueOf(nos);
  if (takePlayerVehicle) targetVehicle = ZVKSceneManager()->activePlayerVehicle.get();
  ZVK_CarControllerV4* target = targetVehicle.get();
  if (target && overrideNow) {
    target->overrideInputs = true;
    // Assigns the whole record, so the fields without a slider, such as clutch and gear, also
    // replace the vehicle's values.
    target->inputs = newInputs;
  }
  if (Text* label = statusText.get(); label && target)
    label->text = std::string("Status: ") + (target->overrideInputs ? "Enabled" : "Disabled");
}

void ZVK_OverrideInputsExample::EnableOverride() {
  ZVK_CarControllerV4* target = targetVehicle.get();
  if (!target) return;
  // Keeps Update writing on later frames; the call below hands over the values gathered by the
  // last Update.
  overrideNow = true;
  target->OverrideInputs(newInputs);
}

void ZVK_OverrideInputsExample::DisableOverride() {
  ZVK_CarControllerV4* target = targetVehicle.get();
  if (!target) return;
  // Cleared together with the vehicle's flag, because Update would otherwise set that flag again
  // on the next frame.
  overrideNow = false;
  target->overrideInputs = false;
}

}  // namespace dj
