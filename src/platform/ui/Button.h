// Button: raises onClick when pressed and released over it with the left button (or a
// finger) while interactable. Handlers bound in the scene file stay when code calls
// onClick.RemoveAllListeners().
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class Button : public Selectable, public IPointerClickHandler {
  DJ_TYPE(Button, Selectable)
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  /// Raises onClick as a click would (when active and interactable).
  void Press();
};

}  // namespace dj
