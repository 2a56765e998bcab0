// RewardAdStatusLabel: ready / loading line of an advert button.
#include "economy/RewardAdStatusLabel.h"

#include "economy/RewardAdManager.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace dj {

// Polls the manager's advert each frame and rewrites the label only when readiness changes.
DJ_REGISTER(RewardAdStatusLabel) {
  t.Field("label", &RewardAdStatusLabel::label);
  t.Field("readyText", &RewardAdStatusLabel::readyText);
  t.Field("loadingText", &RewardAdStatusLabel::loadingText);
}

bool RewardAdStatusLabel::AdReady() {
  RewardAdManager* ads = RewardAdManager::Instance.get();
  // The state is tested too, because the manager keeps its pointer after the advert was shown.
  return ads && ads->rewardedAd && ads->rewardedAd->state() == FullScreenAd::State::Ready;
}

void RewardAdStatusLabel::Update() {
  if (!label) return;
  int ready = AdReady() ? 1 : 0;
  // shown_ starts at -1, which equals neither 0 nor 1, so the first update with a label set writes
  // the text.
  if (ready == shown_) return;
  shown_ = ready;
  label->text = ready ? readyText : loadingText;
}

}  // namespace dj
