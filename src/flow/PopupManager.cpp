// PopupManager: show, sound, timed hide.
#include "flow/PopupManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace dj {

// Shows one message at a time and hides it through a sequence whose handle is kept in hide_, so
// that the next message can cancel the pending hide.
DJ_REGISTER(PopupManager) {
  t.Field("popupObject", &PopupManager::popupObject);
  t.Field("popupText", &PopupManager::popupText);
  t.Field("showDuration", &PopupManager::showDuration);
  t.Field("audioSource", &PopupManager::audioSource);
  t.Field("errorSound", &PopupManager::errorSound);
  t.Method("ShowMessage", &PopupManager::ShowMessage);
}

void PopupManager::Awake() {
  instance = this;
  if (popupObject) popupObject->SetActive(false);
}

void PopupManager::ShowMessage(std::string message) {
  // Without this the older wait would cut the new message short: with 2 s, messages at 0 s and 1.5
  // s hide at 3.5 s, not 2 s.
  StopSequence(hide_);
  if (popupText) popupText->text = std::move(message);
  if (popupObject) popupObject->SetActive(true);
  if (audioSource && errorSound) audioSource->PlayOneShot(errorSound.get());
  hide_ = StartSequence(HideAfterDelay());
}

Sequence PopupManager::HideAfterDelay() {
  co_await WaitForSeconds(showDuration);
  if (popupObject) popupObject->SetActive(false);
}

}  // namespace dj
