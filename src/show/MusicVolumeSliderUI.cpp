// MusicVolumeSliderUI: the remembered music volume on a slider.
#include "show/MusicVolumeSliderUI.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "show/MusicPlaylistController.h"

namespace dj {

// Connects a slider to the stored music volume. Start shows the saved value, and each later change
// is stored and passed to the playlist controllers found in the scene.
DJ_REGISTER(MusicVolumeSliderUI) {
  t.Field("volumeSlider", &MusicVolumeSliderUI::volumeSlider);
  t.Method("OnVolumeChanged", &MusicVolumeSliderUI::OnVolumeChanged);
}

void MusicVolumeSliderUI::Start() {
  Slider* slider = volumeSlider.get();
  if (!slider) return;
  // Set silently, so showing the stored value does not count as a change by the user.
  slider->SetValueWithoutNotify(Prefs::GetFloat(MusicPlaylistController::kVolumeKey, 1));
  Ref<MusicVolumeSliderUI> self(this);
  slider->onValueChanged.AddListener([self](float v) {
    if (MusicVolumeSliderUI* c = self.get()) c->OnVolumeChanged(v);
  }, this);
}

// Non-finite input is dropped before it can reach the store. With no player present the volume is
// still saved, for a later one to read at its start.
void MusicVolumeSliderUI::OnVolumeChanged(float value) {
  if (!std::isfinite(value)) return;
  const float volume = Mathf::Clamp01(value);
  Prefs::SetFloat(MusicPlaylistController::kVolumeKey, volume);
  for (MusicPlaylistController* player : FindObjectsOfType<MusicPlaylistController>()) player->SetVolume(volume);
}

}  // namespace dj
