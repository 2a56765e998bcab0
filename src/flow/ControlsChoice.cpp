// ControlsChoice: the on-screen controls chosen in the settings, stored and applied.
#include "flow/ControlsChoice.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Routes both the start-up restore and a settings change through Apply, so the vehicle settings
// and label are set together. SetControls stores before applying; Awake reads the same two keys
// back.
DJ_REGISTER(ControlsChoice) {
  t.Field("label", &ControlsChoice::label);
  t.Method("SetControls", &ControlsChoice::SetControls);
}

namespace {
const char* const kNames[] = {"Touch", "Tilt", "Wheel", "Joystick"};
}

void ControlsChoice::Awake() {
  const bool enabled = Prefs::GetInt(kEnabledKey, 0) == 1;
  // Clamping keeps a stored value such as 7 inside kNames, which has entries 0..3.
  const int layout = std::clamp(Prefs::GetInt(kLayoutKey, 0), 0, 3);
  // With no stored choice, the settings' present values go through Apply, so the label still gets
  // its text.
  if (Prefs::HasKey(kEnabledKey)) Apply(enabled, layout);
  else if (ZVK_Settings* s = ZVK_Settings::Instance()) Apply(s->mobileControllerEnabled, static_cast<int>(s->mobileController));
}

void ControlsChoice::SetControls(int choice) {
  choice = std::clamp(choice, 0, 4);
  const bool enabled = choice > 0;
  // Choice 3 gives layout 2, "Wheel"; choice 0 keeps the stored layout.
  const int layout = enabled ? choice - 1 : std::clamp(Prefs::GetInt(kLayoutKey, 0), 0, 3);
  Prefs::SetInt(kEnabledKey, enabled ? 1 : 0);
  Prefs::SetInt(kLayoutKey, layout);
  Apply(enabled, layout);
}

void ControlsChoice::Apply(bool enabled, int layout) {
  if (ZVK_Settings* s = ZVK_Settings::Instance()) {
    s->mobileControllerEnabled = enabled;
    s->mobileController = static_cast<ZVK_Settings::MobileController>(layout);
  }
  if (Text* t = label.get()) t->text = std::string("Touch controls: ") + (enabled ? kNames[layout] : "Off");
}

}  // namespace dj
