// PlayAudioOnClick: plays the source unless it already plays.
#include "flow/PlayAudioOnClick.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(PlayAudioOnClick) {
  t.Field("audioSource", &PlayAudioOnClick::audioSource);
  t.Method("PlaySound", &PlayAudioOnClick::PlaySound);
}

void PlayAudioOnClick::PlaySound() {
  if (audioSource && !audioSource->isPlaying()) audioSource->Play();
}

}  // namespace dj
