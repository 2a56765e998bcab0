// StartEvents: calls the handlers bound in the scene file once, before the object's first
// frame (start the menu music, show a panel). The handlers are persistent calls, as a
// button's onClick.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class StartEvents : public Component {
  DJ_TYPE(StartEvents, Component)
 public:
  UIEvent<> onStart;

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
