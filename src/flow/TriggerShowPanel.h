// TriggerShowPanel: a trigger volume that shows a panel while a "Player" collider is
// inside it (shown on entry, hidden on exit).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class TriggerShowPanel : public Component {
  DJ_TYPE(TriggerShowPanel, Component)
 public:
  Ref<SceneObject> panelToShow;  ///< required

 public:  // lifecycle
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace dj
