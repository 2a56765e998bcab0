// RewardAdManager: the one rewarded-advertisement manager of the run. The first one
// created keeps its object alive across scene loads, initialises the provider and keeps
// one rewarded advertisement loaded (reloading after every close or failure to show);
// a later one destroys its own object. The vehicle shop asks it through ShowRewardedAd.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class RewardedAd;

class RewardAdManager : public Component {
  DJ_TYPE(RewardAdManager, Component)
 public:
  /// The one live manager; a destroyed one reads as none.
  static inline Ref<RewardAdManager> Instance;

  /// Which advertisement unit to load; empty: the provider's rewarded unit setting.
  std::string adUnitId;
  /// The last rewarded advertisement that loaded; kept after it was shown.
  std::shared_ptr<RewardedAd> rewardedAd;
  /// The reward callback of the last request that reached the provider.
  std::function<void()> rewardCallback;

  /// Logs "Loading Rewarded Ad..." and starts a load (several may be in flight).
  void LoadRewardedAd();
  /// With an advertisement loaded: shows it, and `onRewardEarned` runs once the player has
  /// earned the reward (not when it is closed early or fails to show). Without one: logs
  /// "Rewarded ad not ready!", runs `onFailed` of this request and starts a load.
  void ShowRewardedAd(std::function<void()> onRewardEarned, std::function<void()> onFailed);

 public:  // lifecycle
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLoaded(std::shared_ptr<RewardedAd> ad);
};

}  // namespace dj
