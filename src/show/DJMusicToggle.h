// DJMusicToggle: pauses and resumes the DJ music from one button, whose image shows the
// play symbol while paused and the pause symbol while playing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioSource;
class Image;
class Sprite;

class DJMusicToggle : public Component {
  DJ_TYPE(DJMusicToggle, Component)
 public:
  Ref<AudioSource> djAudioSource;  ///< the DJ music; none: nothing happens
  Ref<Sprite> playIcon;            ///< optional, shown while paused
  Ref<Sprite> pauseIcon;           ///< optional, shown while playing
  Ref<Image> buttonImage;          ///< optional

  /// Bound to a button in the scene: pause when playing, else play (resuming a pause).
  void ToggleMusic();
};

}  // namespace dj
