// QuitConfirmation: the "really quit?" panel. Hidden before the first frame; confirming
// logs "Game is quitting..." and asks the platform to end the application.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class QuitConfirmation : public Component {
  DJ_TYPE(QuitConfirmation, Component)
 public:
  Ref<SceneObject> confirmationPanel;  ///< required

  void ShowConfirmation();
  void ConfirmQuit();
  void CancelQuit();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
