// Pause: the pause panel. Pausing shows it and sets the global time scale to 0 (physics,
// countdowns and scaled waits freeze; real-time fades go on); resuming hides it and
// restores time scale 1. The time scale outlives scene loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Pause : public Component {
  DJ_TYPE(Pause, Component)
 public:
  Ref<SceneObject> pauseMenuUI;  ///< required; hidden before the first frame
  bool isPaused = false;

  void TogglePause();
  void PauseGame();
  void ResumeGame();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
