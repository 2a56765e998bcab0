// PlayAudioOnClick: a click sound that does not restart while it is still playing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioSource;

class PlayAudioOnClick : public Component {
  DJ_TYPE(PlayAudioOnClick, Component)
 public:
  Ref<AudioSource> audioSource;  ///< optional

  void PlaySound();
};

}  // namespace dj
