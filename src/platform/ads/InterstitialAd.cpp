// InterstitialAd: load and show, routed to the running AdsModule.
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdsModule.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace dj {

// Turns static and member calls into requests on the current AdsModule, logging an error when none
// runs. An owned completion is wrapped so that it is skipped once its owner is gone; the request
// argument is not used.
void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCompletion completion, Component* owner) {
  if (owner)
    completion = [guard = Ref<Component>(owner), done = std::move(completion)](std::shared_ptr<InterstitialAd> ad,
                                                                               std::optional<AdError> error) {
      if (guard && done) done(std::move(ad), std::move(error));
    };
  if (AdsModule* m = AdsModule::Current()) m->LoadInterstitial(adUnitId, std::move(completion));
  else AdsModule::ReportMissing("interstitial load of '" + adUnitId + "'");
}

void InterstitialAd::Show() {
  // The lock yields null unless a shared_ptr owns this object; the share it gives keeps the
  // advertisement alive while the show is queued.
  auto self = std::static_pointer_cast<InterstitialAd>(weak_from_this().lock());
  if (!self) {
    Log::Error("Ads", "Show called on an advertisement the provider did not load");
    return;
  }
  if (AdsModule* m = AdsModule::Current()) m->ShowInterstitial(std::move(self));
  else AdsModule::ReportMissing("show of an interstitial ad");
}

}  // namespace dj
