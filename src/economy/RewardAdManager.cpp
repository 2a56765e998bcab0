// RewardAdManager: single instance, load / reload, show with the request's callbacks.
#include "economy/RewardAdManager.h"

#include "platform/ads/Ads.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/text/TextFormat.h"

namespace dj {

// Awake settles which manager survives and starts the first load; OnLoaded stores each advert and
// attaches the handlers that reload after it closes or fails. ShowRewardedAd parks the caller's
// reward callback in a member, where the provider's reward handler picks it up.
DJ_REGISTER(RewardAdManager) {
  t.Field("adUnitId", &RewardAdManager::adUnitId);
  t.Method("LoadRewardedAd", &RewardAdManager::LoadRewardedAd);
}

void RewardAdManager::Awake() {
  // The early return keeps a duplicate from taking over Instance or starting a load of its own.
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  Engine::Get().DontDestroyOnLoad(gameObject());
  // Has to come before LoadRewardedAd, which passes adUnitId on as it stands.
  if (adUnitId.empty()) adUnitId = Ads::settings().rewardedUnitId;
  Ads::Initialize([] {});
  LoadRewardedAd();
}

void RewardAdManager::OnDestroy() {
  // The handlers hold this component as their owner; nothing else to release.
  if (Instance.get() == this) Instance = nullptr;
}

void RewardAdManager::LoadRewardedAd() {
  Log::Info("Ads", "Loading Rewarded Ad...");
  RewardedAd::Load(
      adUnitId, Ads::NewRequest(),
      [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        if (!ad || error) {
          Log::Error("Ads", "Rewarded ad failed to load: " + (error ? error->ToString() : std::string()));
          return;
        }
        OnLoaded(std::move(ad));
      },
      this);
}

void RewardAdManager::OnLoaded(std::shared_ptr<RewardedAd> ad) {
  Log::Info("Ads", "Rewarded ad loaded.");
  // Replaces whatever advert was held, so when several loads overlap the last to finish is kept.
  rewardedAd = ad;
  ad->OnClosed([this] { LoadRewardedAd(); }, this);
  ad->OnFailedToShow(
      [this](const AdError& e) {
        Log::Error("Ads", "Rewarded ad failed to show: " + e.ToString());
        LoadRewardedAd();
      },
      this);
}

void RewardAdManager::ShowRewardedAd(std::function<void()> onRewardEarned, std::function<void()> onFailed) {
  if (rewardedAd) {
    // Stored before Show so that the reward handler finds this request's callback.
    rewardCallback = std::move(onRewardEarned);
    rewardedAd->Show(
        [this](const AdReward& reward) {
          Log::Info("Ads", "Reward earned: " + reward.type + " amount: " + TextFormat::DoubleToText(reward.amount));
          // A copy: the callback may start another request, which replaces rewardCallback.
          if (auto callback = rewardCallback) callback();
        },
        this);
    return;
  }
  Log::Info("Ads", "Rewarded ad not ready!");
  // Runs only when no advert is held; a failure reported later by the provider is logged and
  // reloads, but does not reach onFailed.
  if (onFailed) onFailed();
  LoadRewardedAd();
}

}  // namespace dj
