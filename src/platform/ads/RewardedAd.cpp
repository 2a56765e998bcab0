// RewardedAd: load and show, routed to the running AdsModule.
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdsModule.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace dj {

// Forwards loads and shows to the current AdsModule, logging an error when none runs. Completions
// and reward handlers given with an owner are wrapped in a check that the owner still exists, made
// at delivery, not at the call.
void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCompletion completion, Component* owner) {
  if (owner)
    completion = [guard = Ref<Component>(owner), done = std::move(completion)](std::shared_ptr<RewardedAd> ad,
                                                                               std::optional<AdError> error) {
      if (guard && done) done(std::move(ad), std::move(error));
    };
  if (AdsModule* m = AdsModule::Current()) m->LoadRewarded(adUnitId, std::move(completion));
  else AdsModule::ReportMissing("rewarded load of '" + adUnitId + "'");
}

void RewardedAd::Show(RewardHandler onReward, Component* owner) {
  if (owner)
    onReward = [guard = Ref<Component>(owner), h = std::move(onReward)](const AdReward& r) {
      // The wrapper is non-empty even when the handler inside it is empty, so h needs its own
      // test.
      if (guard && h) h(r);
    };
  // Gives null for an object no shared_ptr owns; otherwise the queued show shares ownership and
  // keeps the advertisement alive.
  auto self = std::static_pointer_cast<RewardedAd>(weak_from_this().lock());
  if (!self) {
    Log::Error("Ads", "Show called on an advertisement the provider did not load");
    return;
  }
  if (AdsModule* m = AdsModule::Current()) m->ShowRewarded(std::move(self), std::move(onReward));
  else AdsModule::ReportMissing("show of a rewarded ad");
}

}  // namespace dj
