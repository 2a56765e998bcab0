// PanelToggle1: a button that shows and hides a panel in turn, with a sound for each.
// It keeps its own visible flag (false at start), whatever the panel's real state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioSource;
class AudioClip;

class PanelToggle1 : public Component {
  DJ_TYPE(PanelToggle1, Component)
 public:
  Ref<SceneObject> panel;        ///< required
  Ref<AudioSource> audioSource;  ///< optional
  Ref<AudioClip> soundOn;        ///< optional, when the panel is shown
  Ref<AudioClip> soundOff;       ///< optional, when the panel is hidden
  bool isVisible = false;

  void TogglePanel();
};

}  // namespace dj
