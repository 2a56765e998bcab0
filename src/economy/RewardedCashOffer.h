// RewardedCashOffer: a carousel scene's way to earn: watch a rewarded advert for
// `amount` added to the CashManager balance ("TotalCash"), which nothing else fills.
// Messages go through PopupManager; the coin animation plays on the reward.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class RewardAnimator;

class RewardedCashOffer : public Component {
  DJ_TYPE(RewardedCashOffer, Component)
 public:
  int amount = 300;                     ///< cash per watched advert
  Ref<RewardAnimator> rewardAnimator;   ///< optional

  /// Without network: "⚠️ No Internet Connection!". Otherwise asks RewardAdManager;
  /// on the reward adds `amount` to the CashManager of the scene at that moment and
  /// says "🎉 +$<amount> Cash!"; with no advert loaded "Ad not ready. Try again!".
  void WatchAdForCash();
};

}  // namespace dj
