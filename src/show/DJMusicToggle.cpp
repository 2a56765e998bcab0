// DJMusicToggle: play/pause of the DJ music and its button image.
#include "show/DJMusicToggle.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace dj {

// Switches the music between playing and paused and swaps the button image to match. The icon
// shows what the next press will do, so pausing selects the play icon.
DJ_REGISTER(DJMusicToggle) {
  t.Field("djAudioSource", &DJMusicToggle::djAudioSource);
  t.Field("playIcon", &DJMusicToggle::playIcon);
  t.Field("pauseIcon", &DJMusicToggle::pauseIcon);
  t.Field("buttonImage", &DJMusicToggle::buttonImage);
  t.Method("ToggleMusic", &DJMusicToggle::ToggleMusic);
}

void DJMusicToggle::ToggleMusic() {
  AudioSource* music = djAudioSource.get();
  if (!music) return;
  Sprite* icon = nullptr;
  if (music->isPlaying()) {
    music->Pause();
    icon = playIcon.get();
  } else {
    music->Play();
    icon = pauseIcon.get();
  }
  // An unset icon leaves the previous image in place; the music has already been switched by then.
  if (Image* image = buttonImage.get(); image && icon) image->SetSprite(icon);
}

}  // namespace dj
