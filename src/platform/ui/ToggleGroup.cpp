// Toggle groups.
#include "platform/ui/ToggleGroup.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Toggle.h"

namespace dj {

// Finds its members by searching all toggles for those that refer to it, so there is no member
// list to maintain.
DJ_REGISTER(ToggleGroup) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t != &on && t->group.get() == this && t->isOn) {
      // Written directly instead of through Set, which would search all toggles again for each
      // one.
      t->isOn = false;
      t->UpdateLayout();
      t->onValueChanged.Invoke(false, t, "onValueChanged");
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t->group.get() == this && t->isOn) return true;
  return false;
}

}  // namespace dj
