// PanelToggle: a button operation that hides one panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class PanelToggle : public Component {
  DJ_TYPE(PanelToggle, Component)
 public:
  Ref<SceneObject> panelToDisable;  ///< optional

  void DisablePanel();
};

}  // namespace dj
