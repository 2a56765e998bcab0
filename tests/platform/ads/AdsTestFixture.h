// A headless engine with the advertising provider, network reachable, and helpers that
// record every completion and event together with the thread it arrived on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/AdsModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace dj {

class AdsTest : public ::testing::Test {
 public:
  static AdSettings TestSettings() {
    AdSettings s;
    s.loadLatencyFrames = 2;
    s.rewardedCountdownSeconds = 1.0f;
    s.interstitialCountdownSeconds = 0.5f;
    s.rewardType = "unlock";
    s.rewardAmount = 2.5;
    return s;
  }

  AdsTest() : ads(TestSettings()) {}

  void SetUp() override {
    Log::SetEcho(false);
    Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.AddModule(&ads);
  }
  void TearDown() override {
    engine.RemoveModule(&ads);
    Application::SetInternetReachabilityOverride(std::nullopt);
    Log::SetEcho(true);
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }

  /// Everything that reached the game, in order: "loaded", "load failed: <text>",
  /// "reward <type> <amount>", "closed", "failed to show: <text>", "initialised".
  std::vector<std::string> events;
  bool allOnMainThread = true;
  void Note(std::string e) {
    if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
    events.push_back(std::move(e));
  }

  template <class AdT>
  void Subscribe(const std::shared_ptr<AdT>& ad) {
    ad->closed.Add([this] { Note("closed"); });
    ad->failedToShow.Add([this](const AdError& e) { Note("failed to show: " + e.ToString()); });
  }

  /// Loads a rewarded ad; the handle lands in `rewarded` when it arrives.
  void LoadRewarded(const std::string& unit = "house-rewarded") {
    RewardedAd::Load(unit, Ads::NewRequest(), [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
      if (ad) {
        Note("loaded");
        rewarded = ad;
        Subscribe(ad);
      } else {
        Note("load failed: " + (error ? error->ToString() : std::string("<no error>")));
        lastError = error;
      }
    });
  }
  void LoadInterstitial(const std::string& unit = "house-interstitial") {
    InterstitialAd::Load(unit, Ads::NewRequest(), [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
      if (ad) {
        Note("loaded");
        interstitial = ad;
        Subscribe(ad);
      } else {
        Note("load failed: " + (error ? error->ToString() : std::string("<no error>")));
        lastError = error;
      }
    });
  }
  RewardedAd::RewardHandler RewardNote() {
    return [this](const AdReward& r) {
      std::ostringstream s;
      s << "reward " << r.type << " " << r.amount;
      Note(s.str());
    };
  }

  std::thread::id mainThread = std::this_thread::get_id();
  AdsModule ads;  // declared before the engine, so it outlives the engine's use of it
  Engine engine;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<InterstitialAd> interstitial;
  std::optional<AdError> lastError;
};

using Events = std::vector<std::string>;

}  // namespace dj
