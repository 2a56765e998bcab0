// AudioMixerGroup: reflection.
#include "platform/audio/AudioMixerGroup.h"

#include "platform/core/Reflect.h"

namespace dj {

// Registers volume and mute by name, the two inputs that gain() combines.
DJ_REGISTER(AudioMixerGroup) {
  t.Field("volume", &AudioMixerGroup::volume);
  t.Field("mute", &AudioMixerGroup::mute);
}

}  // namespace dj
