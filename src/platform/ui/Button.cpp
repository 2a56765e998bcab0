// Buttons.
#include "platform/ui/Button.h"

#include "platform/core/Reflect.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Pointer clicks and direct Press calls share one path, so both need an active, interactable
// button before onClick is raised.
DJ_REGISTER(Button) { t.Field("onClick", &Button::onClick); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(this, "onClick");
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Press();
}

}  // namespace dj
