// ShowButtonToggleEnhanced: target visibility, animation, vibration, label and message.
#include "show/ShowButtonToggleEnhanced.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/device/Handheld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj {

// Flips a visibility flag on a press and brings the target button, its animator, the labels, a
// click sound and a vibration into line with it. ToggleTargetButton changes isVisible first;
// UpdateUI then reads it for the ON/OFF label and passes a message to ShowDJStatus. With an
// animator, hiding waits for a delayed HideButton, while showing takes effect at once. statusFade_
// holds the message fade in progress, so a new message can stop it.
DJ_REGISTER(ShowButtonToggleEnhanced) {
  t.Field("showButton", &ShowButtonToggleEnhanced::showButton);
  t.Field("targetButton", &ShowButtonToggleEnhanced::targetButton);
  t.Field("statusText", &ShowButtonToggleEnhanced::statusText);
  t.Field("djStatusText", &ShowButtonToggleEnhanced::djStatusText);
  t.Field("clickSound", &ShowButtonToggleEnhanced::clickSound);
  t.Field("targetAnimator", &ShowButtonToggleEnhanced::targetAnimator);
  t.State("isVisible", &ShowButtonToggleEnhanced::isVisible);
  t.Method("ToggleTargetButton", &ShowButtonToggleEnhanced::ToggleTargetButton);
  t.Method("UpdateUI", &ShowButtonToggleEnhanced::UpdateUI);
  t.Method("HideButton", &ShowButtonToggleEnhanced::HideButton);
}

void ShowButtonToggleEnhanced::Start() {
  if (Button* target = targetButton.get()) target->gameObject()->SetActive(false);
  // With isVisible at its default of false, this shows the red OFF label and message as soon as
  // the component starts.
  UpdateUI();
  if (Button* button = showButton.get()) {
    // The listener holds a Ref instead of a bare pointer, so a click arriving after the component
    // is gone finds null and does nothing.
    Ref<ShowButtonToggleEnhanced> self(this);
    button->onClick.AddListener([self] {
      if (ShowButtonToggleEnhanced* c = self.get()) c->ToggleTargetButton();
    }, this);
  }
}

void ShowButtonToggleEnhanced::ToggleTargetButton() {
  isVisible = !isVisible;
  if (AudioSource* click = clickSound.get()) click->Play();
  Handheld::Vibrate();
  Button* target = targetButton.get();
  Animator* animator = targetAnimator.get();
  if (!animator) {
    if (target) target->gameObject()->SetActive(isVisible);
  } else if (isVisible) {
    if (target) target->gameObject()->SetActive(true);
    animator->Play("FadeIn", 0, 0);
  } else {
    animator->Play("FadeOut", 0, 0);
    // The target stays active for another half second so the fade-out can be seen; deactivating it
    // here would cut the animation off.
    Invoke("HideButton", kHideDelay);
  }
  UpdateUI();
}

void ShowButtonToggleEnhanced::HideButton() {
  if (Button* target = targetButton.get()) target->gameObject()->SetActive(false);
}

void ShowButtonToggleEnhanced::UpdateUI() {
  const Color color = isVisible ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
  if (Text* label = statusText.get()) {
    label->text = isVisible ? "ON" : "OFF";
    label->color = color;
  }
  ShowDJStatus(isVisible ? "🎵 Your DJ is ON!" : "🔇 Your DJ is OFF!", color);
}

void ShowButtonToggleEnhanced::ShowDJStatus(std::string message, Color color) {
  // The previous fade must end first, or it would go on lowering the alpha of the new message.
  StopSequence(statusFade_);
  statusFade_ = {};
  Text* label = djStatusText.get();
  if (!label) return;
  label->text = std::move(message);
  label->color = Color(color.r, color.g, color.b, 1);
  statusFade_ = StartSequence(FadeOutLabel(label, 2, 1));
}

Sequence ShowButtonToggleEnhanced::FadeOutLabel(Ref<Text> label, float delay, float duration) {
  co_await WaitForSeconds(delay);
  if (!label) co_return;
  // Read after the delay; from here on only the alpha changes, so the message keeps its red or
  // green.
  const Color c = label->color;
  float elapsed = 0;
  // The alpha is applied before the time advances: the first faded frame is still opaque.
  while (elapsed < duration) {
    if (!label) co_return;
    label->color = Color(c.r, c.g, c.b, 1 - Mathf::Clamp01(elapsed / duration));
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  // The loop ends before alpha 0 is applied: with a duration of 1 and frames of 0.25 s it writes
  // 1, 0.75, 0.5 and 0.25, and this line writes the 0.
  if (label) label->color = Color(c.r, c.g, c.b, 0);
}

}  // namespace dj
