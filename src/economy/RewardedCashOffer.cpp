// RewardedCashOffer: rewarded advert → CashManager.AddCash.
#include "economy/RewardedCashOffer.h"

#include "economy/CashManager.h"
#include "economy/RewardAdManager.h"
#include "economy/RewardAnimator.h"
#include "flow/PopupManager.h"
#include "platform/core/Reflect.h"
#include "platform/device/Application.h"

namespace dj {

DJ_REGISTER(RewardedCashOffer) {
  t.Field("amount", &RewardedCashOffer::amount);
  t.Field("rewardAnimator", &RewardedCashOffer::rewardAnimator);
  t.Method("WatchAdForCash", &RewardedCashOffer::WatchAdForCash);
}

namespace {
void Say(const std::string& message) {
  if (PopupManager* popup = PopupManager::instance.get()) popup->ShowMessage(message);
}
}  // namespace

void RewardedCashOffer::WatchAdForCash() {
  if (Application::internetReachability() == NetworkReachability::NotReachable) {
    Say("⚠️ No Internet Connection!");
    return;
  }
  RewardAdManager* ads = RewardAdManager::Instance.get();
  if (!ads) return;
  Ref<RewardedCashOffer> self = this;
  int pay = amount;
  ads->ShowRewardedAd(
      [self, pay] {
        // The wallet of whatever scene is up when the reward arrives.
        if (CashManager* cash = CashManager::instance.get()) cash->AddCash(pay);
        RewardedCashOffer* offer = self.get();
        if (!offer) return;
        Say("🎉 +$" + std::to_string(pay) + " Cash!");
        if (RewardAnimator* anim = offer->rewardAnimator.get()) anim->PlayRewardAnimation();
      },
      [] { Say("Ad not ready. Try again!"); });
}

}  // namespace dj
