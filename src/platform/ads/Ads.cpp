// Ads: the provider-wide entry points, routed to the running AdsModule.
#include "platform/ads/Ads.h"

#include "platform/ads/AdsModule.h"

namespace dj {

void Ads::Initialize(std::function<void()> onComplete) {
  if (AdsModule* m = AdsModule::Current()) m->Initialize(std::move(onComplete));
  else AdsModule::ReportMissing("initialisation");
}

AdSettings Ads::settings() {
  AdsModule* m = AdsModule::Current();
  return m ? m->settings() : AdSettings{};
}

}  // namespace dj
