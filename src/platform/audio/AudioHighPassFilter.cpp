// AudioHighPassFilter: reflection (the audio module reads the fields every block).
#include "platform/audio/AudioHighPassFilter.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(AudioHighPassFilter) {
  t.Field("cutoffFrequency", &AudioHighPassFilter::cutoffFrequency);
  t.Field("highpassResonanceQ", &AudioHighPassFilter::highpassResonanceQ);
}

}  // namespace dj
