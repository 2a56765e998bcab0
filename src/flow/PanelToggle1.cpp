// PanelToggle1: flip the flag, follow it with the panel, play the matching sound.
#include "flow/PanelToggle1.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(PanelToggle1) {
  t.Field("panel", &PanelToggle1::panel);
  t.Field("audioSource", &PanelToggle1::audioSource);
  t.Field("soundOn", &PanelToggle1::soundOn);
  t.Field("soundOff", &PanelToggle1::soundOff);
  t.Field("isVisible", &PanelToggle1::isVisible);
  t.Method("TogglePanel", &PanelToggle1::TogglePanel);
}

void PanelToggle1::TogglePanel() {
  isVisible = !isVisible;
  if (panel) panel->SetActive(isVisible);
  if (!audioSource) return;
  AudioClip* clip = isVisible ? soundOn.get() : soundOff.get();
  if (clip) audioSource->PlayOneShot(clip);
}

}  // namespace dj
