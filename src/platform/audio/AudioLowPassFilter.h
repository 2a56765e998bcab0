// AudioLowPassFilter: cuts the high frequencies of the audio source on the same object
// (24 dB per octave above the cutoff), e.g. a muffled engine heard from outside.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioLowPassFilter : public Component {
  DJ_TYPE(AudioLowPassFilter, Component)
 public:
  /// Hz, 10..22000; frequencies above it fall by 24 dB per octave.
  float cutoffFrequency = 5000;
  /// Peak at the cutoff: 1 is flat, higher values ring.
  float lowpassResonanceQ = 1;
};

}  // namespace dj
