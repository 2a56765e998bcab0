// MusicVolumeSliderUI: a settings slider for the music volume. It shows the remembered
// "MusicVolume" (1 when absent); moving it remembers the new value and sets it on every
// music player of the loaded scenes at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Slider;

class MusicVolumeSliderUI : public Component {
  DJ_TYPE(MusicVolumeSliderUI, Component)
 public:
  Ref<Slider> volumeSlider;  ///< optional; none: nothing happens

  /// The slider's change handler: stores the volume and applies it to the music.
  void OnVolumeChanged(float value);

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
