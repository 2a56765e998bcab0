// The full-screen advertisement panel, headless: shown on Show, its countdown on real time
// while the game is paused, the close rules of both formats as the player meets them
// (clicks by scene path), the reward, and the panel going away on close.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/UiAdPresenter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/device/Application.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"

namespace dj {
namespace {

constexpr const char* kClosePath = "AdPanel/Card/CloseButton";

AdSettings PanelSettings() {
  AdSettings s;
  s.rewardedCountdownSeconds = 3;
  s.interstitialCountdownSeconds = 2;
  s.rewardType = "coins";
  s.rewardAmount = 250;
  s.promotions = {{HousePromo::Kind::Level, "Level 4", "Festival Bridge", "Race across the lights", "star"},
                  {HousePromo::Kind::Vehicle, "Monster Truck", "Big wheels", "Now in the shop", ""}};
  return s;
}

class AdPanel : public ::testing::Test {
 protected:
  AdPanel() : ads(PanelSettings(), &panel) {
    Screen::SetSize(800, 600);
    engine.AddModule(&input);
    engine.AddModule(&ui);
    engine.AddModule(&ads);
  }
  void SetUp() override {
    Log::SetEcho(false);
    Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Application::SetInternetReachabilityOverride(std::nullopt);
    Log::SetEcho(true);
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  /// Clicks the object at `path` as scripted input does: press at its rect's centre, release next frame.
  void ClickPath(const char* path) {
    auto target = UIModule::ResolveClick(path);
    ASSERT_TRUE(target.ok) << path << ": " << target.error;
    InputInjector::PointerButton(0, true, target.position);
    Frames(1);
    InputInjector::PointerButton(0, false, target.position);
    Frames(1);
  }
  void Subscribe(FullScreenAd& ad) {
    ad.closed.Add([this] { events.push_back("closed"); });
    ad.failedToShow.Add([this](const AdError& e) { events.push_back("failed: " + e.ToString()); });
  }
  /// Loads and shows a rewarded ad; returns once its panel is up.
  void ShowRewarded() {
    RewardedAd::Load("house-rewarded", Ads::NewRequest(), [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
      rewarded = ad;
    });
    Frames(3);
    ASSERT_TRUE(rewarded);
    Subscribe(*rewarded);
    rewarded->Show([this](const AdReward& r) {
      std::ostringstream s;
      s << "reward " << r.type << " " << r.amount;
      events.push_back(s.str());
    });
    Frames(1);
    ASSERT_NE(panel.current(), nullptr);
  }
  void ShowInterstitial() {
    InterstitialAd::Load("house-interstitial", Ads::NewRequest(),
                         [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) { interstitial = ad; });
    Frames(3);
    ASSERT_TRUE(interstitial);
    Subscribe(*interstitial);
    interstitial->Show();
    Frames(1);
    ASSERT_NE(panel.current(), nullptr);
  }
  /// The panel is gone: no session, no objects left in any loaded scene.
  void ExpectPanelGone() {
    EXPECT_EQ(panel.current(), nullptr);
    EXPECT_EQ(panel.root(), nullptr);
    EXPECT_EQ(ads.showing(), nullptr);
    Frames(1);  // destruction completes at the end of the frame
    EXPECT_EQ(engine.persistentScene().FindByPath("AdPanel"), nullptr);
    EXPECT_EQ(engine.activeScene().FindByPath("AdPanel"), nullptr);
  }

  InputModule input{InputModule::Options{.pump = InputModule::Pump::External, .useSdl = false}};
  UIModule ui;
  UiAdPresenter panel;
  AdsModule ads;
  Engine engine;  // last: goes first, while the modules still exist
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<InterstitialAd> interstitial;
  std::vector<std::string> events;
};

TEST_F(AdPanel, ShowsThePromotionAndCountsDownOnRealTimeWhileTheGameIsPaused) {
  ShowRewarded();
  SceneObject* root = panel.root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scene(), &engine.persistentScene()) << "survives scene loads while up";
  EXPECT_EQ(panel.titleText()->text, "Festival Bridge");
  EXPECT_NE(engine.persistentScene().FindByPath("AdPanel/Card/Art"), nullptr);
  EXPECT_TRUE(UIModule::ResolveClick(kClosePath).ok) << "a rewarded ad can be closed at any time";

  Time::SetTimeScale(0);
  const float gameTime = Time::time();
  // Half-second frames of real time; the line shows whole seconds left, rounded up.
  const char* expected[] = {"Reward in 3", "Reward in 2", "Reward in 2", "Reward in 1", "Reward in 1", "Reward earned ✅"};
  EXPECT_EQ(panel.countdownText()->text, "Reward in 3");
  for (const char* line : expected) {
    Frames(1, 0.5);
    EXPECT_EQ(panel.countdownText()->text, line);
  }
  EXPECT_FLOAT_EQ(Time::time(), gameTime) << "the game stayed paused";
  EXPECT_EQ(events, (std::vector<std::string>{"reward coins 250"}));
  EXPECT_NE(panel.current(), nullptr) << "stays up until the player closes it";
}

TEST_F(AdPanel, RewardedPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watchSeconds;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0.5, {"closed"}},                      // closed early: nothing paid
      {3.0, {"reward coins 250", "closed"}},  // watched to the end: paid, then closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watchSeconds);
    events.clear();
    rewarded.reset();
    ShowRewarded();
    Time::SetTimeScale(0);
    Frames(1, c.watchSeconds);
    ClickPath(kClosePath);
    EXPECT_EQ(events, c.events);
    ExpectPanelGone();
    Time::SetTimeScale(1);
  }
}

TEST_F(AdPanel, InterstitialCloseButtonAppearsOnlyAfterItsCountdown) {
  // A game button in the corner, under the panel's backdrop.
  SceneObject* hud = engine.activeScene().CreateObject("Hud");
  hud->AddComponent<Canvas>();
  SceneObject* b = engine.activeScene().CreateObject("Pause", &hud->transform());
  b->AddComponent<RectTransform>()->SetAnchoredPosition({-350, -250});
  b->AddComponent<Image>();
  int gameClicks = 0;
  b->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });

  // A vehicle promotion naming art that does not exist: one warning, the vehicle's own art.
  ads.settings().promotions = {{HousePromo::Kind::Vehicle, "Monster Truck", "Big wheels", "Now in the shop", "tractor"}};
  LogCapture log;
  ShowInterstitial();
  EXPECT_EQ(panel.titleText()->text, "Big wheels");
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains("'tractor'"));
  auto* art = engine.persistentScene().FindByPath("AdPanel/Card/Art")->GetComponent<Image>();
  ASSERT_TRUE(art->sprite);
  EXPECT_EQ(art->sprite->name(), "gauge");
  EXPECT_EQ(panel.countdownText()->text, "Close in 2");
  auto hidden = UIModule::ResolveClick(kClosePath);
  EXPECT_FALSE(hidden.ok);
  EXPECT_NE(hidden.error.find("hidden"), std::string::npos) << hidden.error;
  EXPECT_FALSE(panel.CloseCurrent()) << "closing is refused before the countdown ends";
  ClickPath("Hud/Pause");
  EXPECT_EQ(gameClicks, 0) << "the backdrop takes pointers meant for the game underneath";

  Frames(1, 1.0);
  EXPECT_EQ(panel.countdownText()->text, "Close in 1");
  EXPECT_FALSE(UIModule::ResolveClick(kClosePath).ok);
  Frames(1, 1.0);
  EXPECT_FALSE(panel.countdownText()->gameObject()->activeSelf()) << "the countdown gives way to the button";
  EXPECT_TRUE(events.empty());
  ClickPath(kClosePath);
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  ExpectPanelGone();

  ClickPath("Hud/Pause");
  EXPECT_EQ(gameClicks, 1) << "the game's UI answers again once the panel is gone";
}

}  // namespace
}  // namespace dj
