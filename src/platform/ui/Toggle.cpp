// Toggles and toggle groups.
#include "platform/ui/Toggle.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Flips an on/off state on a click and shows it through the checkmark's alpha. Set is the path
// that applies the group's rules, updates the checkmark and raises the event.
DJ_REGISTER(Toggle) {
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("group", &Toggle::group);
  t.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  ToggleGroup* g = group.get();
  // The last toggle on in a group that needs one stays on.
  if (!on && g && !g->allowSwitchOff && notify) {
    bool othersOn = false;
    for (Toggle* t : FindObjectsOfType<Toggle>())
      if (t != this && t->group.get() == g && t->isOn) othersOn = true;
    // Refused before anything changes, so no event is raised.
    if (!othersOn) return;
  }
  isOn = on;
  UpdateLayout();
  // `isOn` is already set here, so handlers of the toggles being turned off see this one on. Their
  // events come before this toggle's own.
  if (on && g) g->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(isOn, this, "onValueChanged");
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  UpdateLayout();
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Set(!isOn, true);
}

void Toggle::UpdateLayout() {
  if (Graphic* g = graphic.get()) g->SetRendererAlpha(isOn ? 1.0f : 0.0f);
}

}  // namespace dj
