// InterstitialAds: load, show once, reload after close or failure.
#include "economy/InterstitialAds.h"

#include "platform/ads/Ads.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Runs a cycle of load, show and reload. A successful load stores the advert and attaches handlers
// that start the next load once it closes or cannot be shown. A show request uses up the stored
// advert, or starts a load if there is none.
DJ_REGISTER(InterstitialAds) {
  t.Method("LoadInterstitial", &InterstitialAds::LoadInterstitial);
  t.Method("ShowInterstitialAd", &InterstitialAds::ShowInterstitialAd);
}

void InterstitialAds::Start() {
  Ads::Initialize([] {});
  LoadInterstitial();
}

void InterstitialAds::LoadInterstitial() {
  InterstitialAd::Load(
      Ads::settings().interstitialUnitId, Ads::NewRequest(),
      [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
        // A failure ends here without a retry, so a provider that keeps failing is not called in a
        // loop.
        if (!ad || error) {
          Log::Error("Ads", "Interstitial failed to load: " + (error ? error->ToString() : std::string()));
          return;
        }
        Log::Info("Ads", "Interstitial loaded successfully");
        interstitialAd = ad;
        ad->OnClosed(
            [this] {
              Log::Info("Ads", "Interstitial closed. Loading new one...");
              LoadInterstitial();
            },
            this);
        ad->OnFailedToShow(
            [this](const AdError& e) {
              Log::Error("Ads", "Interstitial failed to show: " + e.ToString());
              LoadInterstitial();
            },
            this);
      },
      this);
}

void InterstitialAds::ShowInterstitialAd() {
  if (!interstitialAd) {
    Log::Info("Ads", "Interstitial not ready. Loading again...");
    LoadInterstitial();
    return;
  }
  // The member is emptied before Show, so a second request cannot reuse this advert and a
  // replacement loaded meanwhile is not cleared afterwards. The local pointer keeps the advert
  // alive during the call.
  std::shared_ptr<InterstitialAd> ad = std::move(interstitialAd);
  interstitialAd = nullptr;
  ad->Show();
}

}  // namespace dj
