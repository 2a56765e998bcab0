// RewardAnimator: coin flight (real time), effect, sounds.
#include "economy/RewardAnimator.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(RewardAnimator) {
  t.Field("coinPrefab", &RewardAnimator::coinPrefab);
  t.Field("coinTargetUI", &RewardAnimator::coinTargetUI);
  t.Field("coinCount", &RewardAnimator::coinCount);
  t.Field("flyTime", &RewardAnimator::flyTime);
  t.Field("vinylFX", &RewardAnimator::vinylFX);
  t.Field("vinylFXDuration", &RewardAnimator::vinylFXDuration);
  t.Field("fanCheerSound", &RewardAnimator::fanCheerSound);
  t.Field("vinylUnlockSound", &RewardAnimator::vinylUnlockSound);
  t.Method("PlayRewardAnimation", &RewardAnimator::PlayRewardAnimation);
}

void RewardAnimator::PlayRewardAnimation() {
  StartSequence(AnimateCoins());
  if (vinylFX) {
    vinylFX->SetActive(true);
    StopSequence(hideFx_);
    if (vinylFXDuration > 0) hideFx_ = StartSequence(HideEffectLater());
  }
  if (fanCheerSound) fanCheerSound->Play();
  if (vinylUnlockSound) vinylUnlockSound->Play();
}

Sequence RewardAnimator::HideEffectLater() {
  co_await WaitForSecondsRealtime(vinylFXDuration);
  if (vinylFX) vinylFX->SetActive(false);
}

Sequence RewardAnimator::AnimateCoins() {
  for (int i = 0; i < coinCount; ++i) {
    if (!coinPrefab || !coinTargetUI) co_return;
    SceneObject* coin = Instantiate(*coinPrefab, &transform());
    if (!coin) co_return;
    Ref<SceneObject> held = coin;
    coin->transform().SetPosition(transform().position());
    // A hidden object in the scene serves as the picture too: the copy is shown.
    coin->SetActive(true);
    Vector3 target = coinTargetUI->transform().position();
    float t = 0;
    while (t < 1) {
      t += Time::unscaledDeltaTime() / std::max(flyTime, 1e-4f);
      if (!held) break;
      Vector3 p = held->transform().position();
      held->transform().SetPosition(p + (target - p) * std::clamp(t, 0.0f, 1.0f));
      co_await NextFrame();
    }
    if (held) Destroy(held.get());
    co_await WaitForSecondsRealtime(0.05);
  }
}

}  // namespace dj
