// AudioHighPassFilter: cuts the low frequencies of the audio source on the same object
// (12 dB per octave below the cutoff) with a resonant peak at the cutoff.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioHighPassFilter : public Component {
  DJ_TYPE(AudioHighPassFilter, Component)
 public:
  /// Hz, 10..22000.
  float cutoffFrequency = 5000;
  /// Quality of the peak at the cutoff: 0.7071 is flat, 1 a slight bump, 10 a sharp
  /// whistle about 20 dB above the passband.
  float highpassResonanceQ = 1;
};

}  // namespace dj
