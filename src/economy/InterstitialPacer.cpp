// InterstitialPacer: real-time spacing of interstitials across scenes.
#include "economy/InterstitialPacer.h"

#include "economy/InterstitialAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(InterstitialPacer) {
  t.Field("ads", &InterstitialPacer::ads);
  t.Field("firstAfterSeconds", &InterstitialPacer::firstAfterSeconds);
  t.Field("minimumIntervalSeconds", &InterstitialPacer::minimumIntervalSeconds);
  t.Method("ShowIfDue", &InterstitialPacer::ShowIfDue);
}

bool InterstitialPacer::Due() const {
  double now = Engine::Get().clocks().realTime;
  if (now < firstAfterSeconds) return false;
  return lastShown_ < 0 || now - lastShown_ >= minimumIntervalSeconds;
}

void InterstitialPacer::ShowIfDue() {
  if (!ads || !Due()) return;
  // Counted even when none is loaded (ShowInterstitialAd then only reloads): the next
  // chance comes a whole interval later rather than at the very next button.
  lastShown_ = Engine::Get().clocks().realTime;
  ads->ShowInterstitialAd();
}

}  // namespace dj
