// AdsModule: the house-advertisement provider. Requests (from any thread) queue up and are
// taken in at the start of the next frame; loads complete after the configured latency;
// the ad on screen runs its countdown on real time; and every completion, reward and event
// is delivered from BeginFrame through a main-thread queue — never inside the call that
// caused it. Create one for the whole run and add it to the engine:
//   AdsModule ads(settings);  engine.AddModule(&ads);   (the module must outlive the engine's use of it)
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdShowSession.h"
#include "platform/ads/HeadlessAdPresenter.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"

namespace dj {

class AdsModule : public EngineModule {
 public:
  /// `presenter` is not owned; null uses the built-in headless presenter.
  explicit AdsModule(AdSettings settings = {}, AdPresenter* presenter = nullptr);
  ~AdsModule() override;
  AdsModule(const AdsModule&) = delete;
  AdsModule& operator=(const AdsModule&) = delete;

  /// The most recently created live module, or null.
  static AdsModule* Current();

  /// Main thread. Changes apply to loads that complete afterwards.
  AdSettings& settings() { return settings_; }
  /// Main thread, while no advertisement is on screen. Null restores the headless one.
  void SetPresenter(AdPresenter* presenter);
  HeadlessAdPresenter& headlessPresenter() { return headless_; }

  // The SDK operations (any thread). The facades RewardedAd/InterstitialAd/Ads call these.
  void Initialize(std::function<void()> onComplete);
  void LoadRewarded(std::string adUnitId, RewardedAd::LoadCompletion completion);
  void LoadInterstitial(std::string adUnitId, InterstitialAd::LoadCompletion completion);
  void ShowRewarded(std::shared_ptr<RewardedAd> ad, RewardedAd::RewardHandler onReward);
  void ShowInterstitial(std::shared_ptr<InterstitialAd> ad);

  bool initialized() const { return initialized_; }
  /// Loads taken in and not yet completed (main thread).
  size_t loadsInFlight() const { return loads_.size(); }
  /// The advertisement on screen, or null (main thread).
  const AdShowSession* showing() const { return session_.get(); }

  /// One provider frame at `realTimeSeconds` (BeginFrame calls it with the engine's real time).
  void Advance(double realTimeSeconds);

  void BeginFrame(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  /// One error line for an SDK call made while no module runs.
  static void ReportMissing(const std::string& what);

 private:
  struct PendingLoad {
    FullScreenAd::Format format;
    std::string adUnitId;
    int framesLeft;
    double startTime;
    RewardedAd::LoadCompletion rewardedDone;
    InterstitialAd::LoadCompletion interstitialDone;
  };

  void TakeLoad(PendingLoad load);
  void TakeShow(std::shared_ptr<FullScreenAd> ad, RewardedAd::RewardHandler onReward);
  void Complete(PendingLoad& load);
  void PostFailedToShow(const std::shared_ptr<FullScreenAd>& ad, AdError::Code code, std::string message);
  void EndSession();
  bool Fills();
  AdPresenter& presenter() { return presenter_ ? *presenter_ : headless_; }

  AdSettings settings_;
  HeadlessAdPresenter headless_;
  AdPresenter* presenter_ = nullptr;
  MainThreadQueue tasks_;   // requests waiting to be taken in
  MainThreadQueue events_;  // completions and events waiting for delivery
  std::vector<PendingLoad> loads_;
  std::unique_ptr<AdShowSession> session_;
  std::shared_ptr<FullScreenAd> sessionAd_;
  RewardedAd::RewardHandler rewardHandler_;
  std::atomic<bool> initialized_{false};
  double now_ = 0;
  bool started_ = false;
  uint64_t nextId_ = 1;
  size_t nextPromo_ = 0;
  uint64_t rng_;
};

}  // namespace dj
