// Toggle: an on/off switch; a click flips it (within a group, turning one on turns the
// others off). Its checkmark graphic shows while on. SetIsOn notifies onValueChanged;
// writing the isOn field directly does not (the checkmark follows at the next layout pass).
#pragma once

#include "platform/ui/ILayoutController.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ILayoutController {
  DJ_TYPE(Toggle, Selectable)
 public:
  bool isOn = false;
  /// The checkmark.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UIEvent<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& data) override;
  void UpdateLayout() override;
  int layoutOrder() const override { return 2; }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
};

}  // namespace dj
