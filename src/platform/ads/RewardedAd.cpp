// RewardedAd: load and show, routed to the running AdsModule.
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdsModule.h"
#include "platform/core/Log.h"

namespace dj {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCompletion completion) {
  if (AdsModule* m = AdsModule::Current()) m->LoadRewarded(adUnitId, std::move(completion));
  else AdsModule::ReportMissing("rewarded load of '" + adUnitId + "'");
}

void RewardedAd::Show(RewardHandler onReward) {
  auto self = std::static_pointer_cast<RewardedAd>(weak_from_this().lock());
  if (!self) {
    Log::Error("Ads", "Show called on an advertisement the provider did not load");
    return;
  }
  if (AdsModule* m = AdsModule::Current()) m->ShowRewarded(std::move(self), std::move(onReward));
  else AdsModule::ReportMissing("show of a rewarded ad");
}

}  // namespace dj
