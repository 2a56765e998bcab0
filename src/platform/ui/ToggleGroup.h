// ToggleGroup: toggles that name this group form a set of which at most one is on.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class Toggle;

class ToggleGroup : public Component {
  DJ_TYPE(ToggleGroup, Component)
 public:
  /// Whether clicking the toggle that is on may turn it off.
  bool allowSwitchOff = false;
  /// Turns off every other toggle of the group (notifying them).
  void NotifyToggleOn(Toggle& toggle);
  bool AnyTogglesOn() const;
};

}  // namespace dj
