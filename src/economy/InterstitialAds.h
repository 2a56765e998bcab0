// InterstitialAds: keeps one interstitial advertisement loaded for its scene. Before its
// first frame it initialises the provider and loads; ShowInterstitialAd shows the loaded
// one at most once and a close or a failure to show loads the next. A failed load stays
// idle until the next show request, which loads again; nothing ever waits for an advert.
// When the game shows them is InterstitialPacer's business (docs/economy.md).
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace dj {

class InterstitialAd;

class InterstitialAds : public Component {
  DJ_TYPE(InterstitialAds, Component)
 public:
  /// The loaded interstitial, or none (cleared when shown).
  std::shared_ptr<InterstitialAd> interstitialAd;

  void LoadInterstitial();
  /// Shows the loaded interstitial; without one logs "Interstitial not ready. Loading
  /// again..." and loads.
  void ShowInterstitialAd();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
