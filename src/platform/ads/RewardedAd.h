// RewardedAd: a loaded rewarded advertisement. Load and Show may be called from any
// thread; the completion, the reward and the ad's events arrive on the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdReward.h"
#include "platform/ads/FullScreenAd.h"

namespace dj {

class RewardedAd : public FullScreenAd {
 public:
  /// Receives the advertisement, or null and an error.
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  using RewardHandler = std::function<void(const AdReward& reward)>;

  /// Starts a load for `adUnitId` (AdSettings::rewardedUnitId). Several loads may be in
  /// flight. With an owner, the completion is dropped if the owner is destroyed before it
  /// arrives. Without a running AdsModule the request is dropped with one error line.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion,
                   Component* owner = nullptr);

  /// Shows the advertisement full screen. `onReward` runs once the player has watched it
  /// to the end (before the closed event); closing early forfeits the reward. With an
  /// owner, the reward handler is skipped once the owner has been destroyed.
  void Show(RewardHandler onReward, Component* owner = nullptr);

  /// What watching it grants.
  const AdReward& reward() const { return reward_; }

  RewardedAd(std::string adUnitId, HousePromo promo, uint64_t id, AdReward reward)
      : FullScreenAd(Format::Rewarded, std::move(adUnitId), std::move(promo), id), reward_(std::move(reward)) {}

 private:
  AdReward reward_;
};

}  // namespace dj
