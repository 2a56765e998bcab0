// PopupManager: a message popup that hides itself after `showDuration` seconds of scaled
// time; a new message replaces the text and restarts the full wait. The most recently
// created manager is reachable as PopupManager::instance.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;
class AudioSource;
class AudioClip;

class PopupManager : public Component {
  DJ_TYPE(PopupManager, Component)
 public:
  /// The most recently created manager (null once it is destroyed).
  static inline Ref<PopupManager> instance;

  Ref<SceneObject> popupObject;  ///< required; hidden at creation (keep the manager off it)
  Ref<Text> popupText;           ///< required
  float showDuration = 2;        ///< s of scaled time
  Ref<AudioSource> audioSource;  ///< optional
  Ref<AudioClip> errorSound;     ///< optional, played with every message

  void ShowMessage(std::string message);

 public:  // lifecycle
  void Awake() override;

 private:
  Sequence HideAfterDelay();
  SequenceHandle hide_;
};

}  // namespace dj
