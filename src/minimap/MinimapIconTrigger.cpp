/*
 * Runs a one-shot or repeating map event when a collider tagged "Player" enters. OnTriggerEnter
 * switches the icons and sets up the text, then hands the animation to the ShowMessage sequence,
 * which runs over the following frames. The two share the label's scale and colour: Start records
 * the resting scale that the bounce leaves from and returns to, and OnTriggerEnter resets the
 * colour that the fade starts from.
 */
#include "minimap/MinimapIconTrigger.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(MinimapIconTrigger) {
  using M = MinimapIconTrigger;
  t.Field("iconsToEnable", &M::iconsToEnable);
  t.Field("iconsToDisable", &M::iconsToDisable);
  t.Field("messageText", &M::messageText);
  t.Field("messageRect", &M::messageRect);
  t.Field("message", &M::message);
  t.Field("fadeDuration", &M::fadeDuration);
  t.Field("bounceScale", &M::bounceScale);
  t.Field("bounceDuration", &M::bounceDuration);
  t.Field("audioSource", &M::audioSource);
  t.Field("triggerSound", &M::triggerSound);
  t.Field("triggerOnce", &M::triggerOnce);
}

void MinimapIconTrigger::Start() {
  if (RectTransform* r = messageRect.get()) originalScale_ = r->transform().localScale();
}

void MinimapIconTrigger::OnTriggerEnter(Collider& other) {
  if (triggerOnce && hasTriggered_) return;
  if (!other.gameObject()->CompareTag("Player")) return;
  // Set only after the tag test, so other colliders passing through don't use up a one-time
  // trigger.
  hasTriggered_ = true;
  for (const Ref<RectTransform>& icon : iconsToEnable)
    if (RectTransform* r = icon.get()) r->gameObject()->SetActive(true);
  for (const Ref<RectTransform>& icon : iconsToDisable)
    if (RectTransform* r = icon.get()) r->gameObject()->SetActive(false);
  // The message needs both the text and its rectangle; the icons and the sound work without them.
  if (Text* text = messageText.get(); text && messageRect) {
    text->text = message;
    text->color = Color{1, 1, 1, 1};
    // With triggerOnce off, a second entry can come while the last message is still animating. Two
    // sequences would then write the same scale and colour in turn.
    StopAllSequences();
    StartSequence(ShowMessage());
  }
  if (AudioSource* source = audioSource.get(); source && triggerSound) source->PlayOneShot(triggerSound.get());
}

Sequence MinimapIconTrigger::ShowMessage() {
  const auto lerp = [](Vector3 a, Vector3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
  const Vector3 grown = originalScale_ * bounceScale;
  // Each phase: set the value for the time so far, count this frame, wait for the next.
  float elapsed = 0;
  // A bounceDuration of 0 skips both loops, so the division by it is never reached. With 0.25 s
  // and a bounceScale of 1.3, an elapsed time of 0.125 s gives a factor of 0.5 and 1.15 times the
  // resting scale.
  while (elapsed < bounceDuration) {
    if (RectTransform* r = messageRect.get()) r->transform().SetLocalScale(lerp(originalScale_, grown, elapsed / bounceDuration));
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  elapsed = 0;
  while (elapsed < bounceDuration) {
    if (RectTransform* r = messageRect.get()) r->transform().SetLocalScale(lerp(grown, originalScale_, elapsed / bounceDuration));
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  // The last pass of the loop stops short of the full duration, so the exact resting scale is set
  // here.
  if (RectTransform* r = messageRect.get()) r->transform().SetLocalScale(originalScale_);
  Text* text = messageText.get();
  if (!text) co_return;
  Color base = text->color;
  elapsed = 0;
  while (elapsed < fadeDuration) {
    // Only alpha changes: with a fadeDuration of 2, it is 0.75 after 0.5 s.
    if (Text* t = messageText.get()) t->color = Color{base.r, base.g, base.b, 1 - std::clamp(elapsed / fadeDuration, 0.0f, 1.0f)};
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  if (Text* t = messageText.get()) t->color = Color{base.r, base.g, base.b, 0};
}

}  // namespace dj
