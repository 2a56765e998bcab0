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
  /// flight. Without a running AdsModule the request is dropped with one error line.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion);

  /// Shows the advertisement full screen. `onReward` runs once the player has watched it
  /// to the end (before the closed event); closing early forfeits the reward.
  void Show(RewardHandler onReward);

  /// What watching it grants.
  const AdReward& reward() const { return reward_; }

  RewardedAd(std::string adUnitId, HousePromo promo, uint64_t id, AdReward reward)
      : FullScreenAd(Format::Rewarded, std::move(adUnitId), std::move(promo), id), reward_(std::move(reward)) {}

 private:
  AdReward reward_;
};

}  // namespace dj
