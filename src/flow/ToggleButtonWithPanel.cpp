// ToggleButtonWithPanel: state, label, sound, vibration and panel.
#include "flow/ToggleButtonWithPanel.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/device/Handheld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(ToggleButtonWithPanel) {
  t.Field("toggleButton", &ToggleButtonWithPanel::toggleButton);
  t.Field("buttonText", &ToggleButtonWithPanel::buttonText);
  t.Field("panelToToggle", &ToggleButtonWithPanel::panelToToggle);
  t.Field("toggleSound", &ToggleButtonWithPanel::toggleSound);
  t.Field("audioSource", &ToggleButtonWithPanel::audioSource);
  t.Field("isOn", &ToggleButtonWithPanel::isOn);
  t.Method("ToggleState", &ToggleButtonWithPanel::ToggleState);
  t.Method("UpdateButtonUI", &ToggleButtonWithPanel::UpdateButtonUI);
}

// Brings label and panel in line with the isOn set in the scene without going through ToggleState,
// so starting up neither flips the state nor plays the sound or vibrates.
void ToggleButtonWithPanel::Start() {
  UpdateButtonUI();
  if (panelToToggle) panelToToggle->SetActive(isOn);
  if (toggleButton) {
    Ref<ToggleButtonWithPanel> self(this);
    // The button may outlive this component: the handler checks it is still there.
    toggleButton->onClick.AddListener([self] {
      if (ToggleButtonWithPanel* c = self.get()) c->ToggleState();
    }, this);
  }
}

// Derives the label from isOn alone, so it must run after each change of isOn; setting the field
// directly leaves the old text and colour.
void ToggleButtonWithPanel::UpdateButtonUI() {
  if (!buttonText) return;
  buttonText->text = isOn ? "On" : "Off";
  buttonText->color = isOn ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
}

// The flip comes first because the label and the panel both read the new value: from false, the
// label turns to a green "On" and the panel is shown. The sound needs both clip and source.
void ToggleButtonWithPanel::ToggleState() {
  isOn = !isOn;
  UpdateButtonUI();
  if (toggleSound && audioSource) audioSource->PlayOneShot(toggleSound.get());
  Handheld::Vibrate();
  if (panelToToggle) panelToToggle->SetActive(isOn);
}

}  // namespace dj
