// MultiButtonEventManager: spending, switching, saving and the coin and error effects.
#include "flow/MultiButtonEventManager.h"

#include <cmath>

#include "flow/ProgressKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/text/TextFormat.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj {


DJ_REGISTER_NESTED_RECORD(MultiButtonEventManager, EventTarget, "MultiButtonEventManager.EventTarget") {
  using T = MultiButtonEventManager::EventTarget;
  t.Field("uniqueID", &T::uniqueID);
  t.Field("targetObject", &T::targetObject);
  t.Field("enable", &T::enable);
  t.Field("temporary", &T::temporary);
  t.Field("permanent", &T::permanent);
}

DJ_REGISTER_NESTED_RECORD(MultiButtonEventManager, EventAction, "MultiButtonEventManager.EventAction") {
  using T = MultiButtonEventManager::EventAction;
  t.Field("eventName", &T::eventName);
  t.Field("triggerButton", &T::triggerButton);
  t.Field("coinCost", &T::coinCost);
  t.Field("targets", &T::targets);
  t.Field("successFX", &T::successFX);
  t.Field("successSFX", &T::successSFX);
  t.Field("errorSFX", &T::errorSFX);
  t.Field("gameplayCamera", &T::gameplayCamera);
  t.Field("cameraFreezeTime", &T::cameraFreezeTime);
}

DJ_REGISTER(MultiButtonEventManager) {
  t.Field("eventActions", &MultiButtonEventManager::eventActions);
  t.Field("coinText", &MultiButtonEventManager::coinText);
  t.Field("errorText", &MultiButtonEventManager::errorText);
  t.Field("audioSource", &MultiButtonEventManager::audioSource);
  t.State("currentCoins", &MultiButtonEventManager::currentCoins);
  t.Method("UpdateCoinUI", &MultiButtonEventManager::UpdateCoinUI);
  t.Method("TriggerActionAt", &MultiButtonEventManager::TriggerActionAt);
}

// Coins come first, then the stored object states, then the button handlers, so an action can only
// be triggered once the balance and the scene match the store.
void MultiButtonEventManager::Start() {
  currentCoins = Prefs::GetInt(ProgressKeys::kCash, 0);
  UpdateCoinUI();

  for (const EventAction& action : eventActions) {
    for (const EventTarget& target : action.targets) {
      if (!target.permanent || target.uniqueID.empty()) continue;
      // The value -1 means nothing is stored yet, as TriggerAction writes only 0 or 1; such an
      // object keeps the state the scene gave it.
      const int saved = Prefs::GetInt(ProgressKeys::PersistentObj(target.uniqueID), -1);
      if (saved != -1 && target.targetObject) target.targetObject->SetActive(saved == 1);
    }
  }

  Ref<MultiButtonEventManager> self(this);
  for (size_t i = 0; i < eventActions.size(); ++i) {
    Button* button = eventActions[i].triggerButton.get();
    if (!button) continue;
    // Clears handlers from other sources as well, so a click on a trigger button runs its action
    // here and nothing added earlier.
    button->onClick.RemoveAllListeners();
    // The handler keeps the position and not a reference to the action; TriggerActionAt checks the
    // range and looks the action up when the click comes.
    const int index = static_cast<int>(i);
    // The button may outlive the manager: the handler checks the manager is still there.
    button->onClick.AddListener([self, index] {
      if (MultiButtonEventManager* m = self.get()) m->TriggerActionAt(index);
    }, this);
  }

  if (errorText) errorText->gameObject()->SetActive(false);
}

void MultiButtonEventManager::TriggerActionAt(int index) {
  if (index < 0 || index >= static_cast<int>(eventActions.size())) return;
  StartSequence(TriggerAction(eventActions[static_cast<size_t>(index)]));
}

void MultiButtonEventManager::UpdateCoinUI() {
  if (coinText) coinText->text = "₹" + std::to_string(currentCoins);
}

// The action is taken by value because the sequence outlives the call that started it: it resumes
// after the camera wait and must not depend on the list entry still being there. The coins are
// taken at once, while the targets change only after the wait.
Sequence MultiButtonEventManager::TriggerAction(EventAction action) {
  // Refused before anything has changed. Having exactly the cost is enough: 100 coins buy an
  // action for 100.
  if (currentCoins < action.coinCost) {
    ShowError(action.eventName, action.coinCost, currentCoins);
    PlaySound(action.errorSFX.get());
    co_return;
  }
  // The cost is widened before its sign is turned, since negating the lowest int would overflow.
  // With 250 coins and a cost of 100, 150 are left.
  currentCoins = ProgressKeys::SaturatingAdd(currentCoins, -static_cast<long long>(action.coinCost));
  // Written before the camera wait, so a second purchase made during the wait is checked against
  // the reduced balance and the store already agrees with it.
  Prefs::SetInt(ProgressKeys::kCash, currentCoins);
  (void)Prefs::Save();
  if (punch_.running()) {
    // A punch still running: start the new one from the label's resting scale, so quick
    // purchases do not leave the label ever larger.
    StopSequence(punch_);
    if (coinText) coinText->transform().SetLocalScale(punchBase_);
  }
  punch_ = StartSequence(PunchCoinUI());

  // With a camera set, the targets, particles and success sound wait until it is back on; without
  // one they follow in the same step.
  if (Camera* cam = action.gameplayCamera.get()) {
    cam->SetEnabled(false);
    co_await WaitForSeconds(action.cameraFreezeTime);
    // Fetched again because the camera may have been destroyed during the wait, which would leave
    // `cam` dangling.
    if (Camera* again = action.gameplayCamera.get()) again->SetEnabled(true);
  }

  for (const EventTarget& target : action.targets) {
    SceneObject* obj = target.targetObject.get();
    if (!obj) continue;
    // Read before the switch, so a temporary target returns to the state it really had and not
    // simply to the opposite of `enable`.
    const bool wasActive = obj->activeSelf();
    obj->SetActive(target.enable);
    // Start reads the same key back. An empty id is left out, as targets without one would share a
    // single key.
    if (target.permanent && !target.uniqueID.empty()) {
      Prefs::SetInt(ProgressKeys::PersistentObj(target.uniqueID), target.enable ? 1 : 0);
      (void)Prefs::Save();
    }
    // Each target gets its own delayed sequence, so the loop does not wait. Only the object is
    // switched back; a value stored just above stays as written.
    if (target.temporary) StartSequence(RevertObjectAfterDelay(obj, wasActive, kTemporaryDuration));
  }

  if (ParticleSystem* fx = action.successFX.get()) fx->Play();
  PlaySound(action.successSFX.get());
}

// Holds a reference and not a bare pointer, so an object destroyed during the delay is noticed and
// skipped.
Sequence MultiButtonEventManager::RevertObjectAfterDelay(Ref<SceneObject> obj, bool originalState, float delay) {
  co_await WaitForSeconds(delay);
  if (SceneObject* o = obj.get()) o->SetActive(originalState);
}

// A fade still running is stopped first: left alone, it would hide the label in the middle of the
// new message. The new fade gives that message its full time.
void MultiButtonEventManager::ShowError(std::string eventName, int required, int current) {
  if (!errorText) return;
  errorText->text = TextFormat::Format("❌ Not enough coins for {0}!\nNeed ₹{1}, You have ₹{2}", eventName, required, current);
  StopSequence(fade_);
  fade_ = StartSequence(FadeError());
}

Sequence MultiButtonEventManager::FadeError() {
  // Clamps, because the last step of a ramp usually overshoots 0 or 1, and fetches the label anew
  // since it may vanish between frames.
  auto setAlpha = [this](float a) {
    if (Text* txt = errorText.get()) {
      Color c = txt->color;
      c.a = Mathf::Clamp01(a);
      txt->color = c;
    }
  };
  if (!errorText) co_return;
  errorText->gameObject()->SetActive(true);
  // Set before the first frame is drawn, so the label does not flash up at the alpha it had
  // before.
  setAlpha(0);
  float t = 0;
  do {
    // A rate of 4 per second makes each ramp last about a quarter of a second, so with the 1.5 s
    // hold the message is up for about 2 s.
    t += 4 * Time::deltaTime();
    setAlpha(t);
    co_await NextFrame{};
  } while (t < 1);
  co_await WaitForSeconds(1.5);
  t = 1;
  do {
    t -= 4 * Time::deltaTime();
    setAlpha(t);
    co_await NextFrame{};
  } while (t > 0);
  if (Text* txt = errorText.get()) txt->gameObject()->SetActive(false);
}

// Swells the label to 1.3 times its scale and back in about a sixth of a second. TriggerAction
// stops a running punch before starting another.
Sequence MultiButtonEventManager::PunchCoinUI() {
  if (!coinText) co_return;
  // Kept in a member so that TriggerAction can restore it after stopping this sequence halfway,
  // when the last lines here do not run.
  punchBase_ = coinText->transform().localScale();
  const Vector3 base = punchBase_;
  const Vector3 punch = base * 1.3f;
  float t = 0;
  do {
    t += 6 * Time::deltaTime();
    // Half a sine wave: 0 at the start, 1 at t = 0.5 and 0 again at t = 1, so a label of scale 1
    // peaks at 1.3. The clamp holds k at 0 when the last step passes t = 1 and the sine turns
    // negative.
    const float k = Mathf::Clamp01(std::sin(t * Mathf::PI));
    if (Text* txt = coinText.get()) txt->transform().SetLocalScale(base + (punch - base) * k);
    co_await NextFrame{};
  } while (t < 1);
  if (Text* txt = coinText.get()) txt->transform().SetLocalScale(base);
  // After a purchase the new balance is written only here, so the label shows the old amount until
  // the punch ends.
  UpdateCoinUI();
}

// A null clip or a missing audio source means silence, so callers can pass an unset sound without
// a check.
void MultiButtonEventManager::PlaySound(AudioClip* clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip);
}

}  // namespace dj
