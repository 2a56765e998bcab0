// InterstitialAd: a loaded interstitial advertisement, closable after its countdown.
// Load and Show may be called from any thread; completions and events arrive on the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/FullScreenAd.h"

namespace dj {

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  /// Starts a load for `adUnitId` (AdSettings::interstitialUnitId). See RewardedAd::Load.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion,
                   Component* owner = nullptr);
  /// Shows the advertisement full screen.
  void Show();

  InterstitialAd(std::string adUnitId, HousePromo promo, uint64_t id)
      : FullScreenAd(Format::Interstitial, std::move(adUnitId), std::move(promo), id) {}
};

}  // namespace dj
