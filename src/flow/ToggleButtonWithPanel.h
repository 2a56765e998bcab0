// ToggleButtonWithPanel: an On/Off button ("On" in green, "Off" in red) that shows its
// panel while on, with a click sound and a short vibration on every press.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Button;
class Text;
class AudioSource;
class AudioClip;

class ToggleButtonWithPanel : public Component {
  DJ_TYPE(ToggleButtonWithPanel, Component)
 public:
  Ref<Button> toggleButton;      ///< required; ToggleState is added to its presses
  Ref<Text> buttonText;          ///< optional
  Ref<SceneObject> panelToToggle;  ///< required
  Ref<AudioClip> toggleSound;    ///< optional
  Ref<AudioSource> audioSource;  ///< optional
  bool isOn = false;

  void ToggleState();
  void UpdateButtonUI();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
