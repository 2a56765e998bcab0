// AudioLowPassFilter: reflection (the audio module reads the fields every block).
#include "platform/audio/AudioLowPassFilter.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(AudioLowPassFilter) {
  t.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency);
  t.Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ);
}

}  // namespace dj
