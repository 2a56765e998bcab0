// RewardAnimator: the celebration of something granted — coins that fly one after
// another from this object to the cash display, an effect switched on and two sounds.
// Runs on real time, so it also plays while the game is paused. The shop scenes play
// it when a vehicle is unlocked and when an advert pays cash (docs/economy.md).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioSource;

class RewardAnimator : public Component {
  DJ_TYPE(RewardAnimator, Component)
 public:
  Ref<SceneObject> coinPrefab;        ///< required: one coin picture (a template or a hidden object)
  Ref<SceneObject> coinTargetUI;      ///< required: where the coins fly to
  int coinCount = 10;                 ///< coins, one after another
  float flyTime = 0.5f;               ///< s of real time: the time scale of one flight
  Ref<SceneObject> vinylFX;           ///< optional: activated at the start
  /// s of real time after which vinylFX is hidden again; 0 keeps it shown.
  float vinylFXDuration = 0;
  Ref<AudioSource> fanCheerSound;     ///< optional
  Ref<AudioSource> vinylUnlockSound;  ///< optional

  /// Starts the coin flight, activates the effect and plays both sounds at once.
  void PlayRewardAnimation();

 private:
  Sequence AnimateCoins();
  Sequence HideEffectLater();
  SequenceHandle hideFx_;
};

}  // namespace dj
