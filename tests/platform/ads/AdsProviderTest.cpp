// The house-advertisement provider: every load and show path, delivered on the frame loop.
#include <sstream>

#include "platform/core/Reflect.h"

#include "AdsTestFixture.h"

namespace dj {
namespace {

// Drives the provider through loading, showing and closing, and compares the ordered list of
// events the fixture records. Requests are only noted when made; the frame loop takes them in on
// the next tick and delivers results later, so tests call Frames between a request and its check.
// A show needs one frame to be taken in before its countdown runs, which is why many waits are
// written as 1 + 4 frames. Tests clear the events after loading to look at the show alone.
TEST_F(AdsTest, LoadCompletesAfterTheLatencyNeverInsideTheCall) {
  LoadRewarded();
  EXPECT_TRUE(events.empty()) << "a completion must not run inside Load";
  Frames(1);
  EXPECT_TRUE(events.empty()) << "not ready before the latency has passed";
  EXPECT_EQ(ads.loadsInFlight(), 1u);
  Frames(1);
  EXPECT_EQ(events, (Events{"loaded"}));
  ASSERT_TRUE(rewarded);
  EXPECT_EQ(rewarded->state(), FullScreenAd::State::Ready);
  EXPECT_EQ(rewarded->adUnitId(), "house-rewarded");
  EXPECT_FALSE(rewarded->promo().title.empty());
  EXPECT_EQ(rewarded->reward().type, "unlock");
  EXPECT_EQ(ads.loadsInFlight(), 0u);
}

TEST_F(AdsTest, SecondsLatencyAlsoHasToPass) {
  // The two-frame latency is over long before this, so it is the seconds that hold the load back:
  // 4 × 0.5 = 2.
  ads.settings().loadLatencySeconds = 2.0f;
  LoadInterstitial();
  Frames(1, 0.5);  // taken in: the latency counts from here
  Frames(3, 0.5);  // 1.5 s
  EXPECT_TRUE(events.empty());
  Frames(1, 0.5);
  EXPECT_EQ(events, (Events{"loaded"}));
  EXPECT_TRUE(interstitial);
}

TEST_F(AdsTest, SeveralLoadsInFlightEachComplete) {
  std::vector<std::shared_ptr<RewardedAd>> got;
  for (int i = 0; i < 3; ++i)
    RewardedAd::Load("house-rewarded", Ads::NewRequest(), [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
      EXPECT_FALSE(e);
      got.push_back(ad);
    });
  LoadInterstitial();
  Frames(1);
  // Three rewarded loads and one interstitial share the same count.
  EXPECT_EQ(ads.loadsInFlight(), 4u);
  Frames(1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(interstitial);
  EXPECT_NE(got[0]->id(), got[1]->id());
  EXPECT_NE(got[1]->id(), got[2]->id());
  // The built-in promotions take turns: a level, then a vehicle.
  EXPECT_EQ(got[0]->promo().kind, HousePromo::Kind::Level);
  EXPECT_EQ(got[1]->promo().kind, HousePromo::Kind::Vehicle);
  EXPECT_EQ(got[2]->promo().kind, HousePromo::Kind::Level);
}

// Each case changes one condition and expects one error, with its code and the exact text a player
// or log would see.
TEST_F(AdsTest, FailedLoadsCarryAnErrorWithText) {
  struct Case {
    const char* name;
    std::function<void(AdsTest&)> setup;
    bool rewardedFormat;
    std::string unit;
    AdError::Code code;
    std::string text;
  };
  const Case cases[] = {
      {"offline setting", [](AdsTest& t) { t.ads.settings().offline = true; }, true, "house-rewarded",
       AdError::Code::NetworkError, "No network connection."},
      {"no reachability",
       [](AdsTest&) { Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable); }, false,
       "house-interstitial", AdError::Code::NetworkError, "No network connection."},
      {"no fill", [](AdsTest& t) { t.ads.settings().fillRate = 0; }, true, "house-rewarded", AdError::Code::NoFill,
       "No ad to show."},
      {"unknown unit", [](AdsTest&) {}, true, "someone-elses-unit", AdError::Code::InvalidRequest,
       "Unknown ad unit 'someone-elses-unit' for rewarded ads."},
      {"unit of the other format", [](AdsTest&) {}, false, "house-rewarded", AdError::Code::InvalidRequest,
       "Unknown ad unit 'house-rewarded' for interstitial ads."},
  };
  for (const Case& c : cases) {
    // Settings and the reachability override outlive a case, so both are put back before the next
    // one. Clearing the handles lets the check below prove that no ad arrived.
    ads.settings() = TestSettings();
    Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    events.clear();
    lastError.reset();
    rewarded.reset();
    interstitial.reset();
    c.setup(*this);
    if (c.rewardedFormat) LoadRewarded(c.unit);
    else LoadInterstitial(c.unit);
    Frames(2);
    EXPECT_EQ(events, (Events{"load failed: " + c.text})) << c.name;
    ASSERT_TRUE(lastError) << c.name;
    EXPECT_EQ(lastError->code, c.code) << c.name;
    EXPECT_FALSE(rewarded || interstitial) << c.name;
    Frames(10);
    EXPECT_EQ(events.size(), 1u) << c.name << ": a failed load is not retried by the provider";
  }
}

TEST_F(AdsTest, ReachabilityComingBackLetsTheNextLoadSucceed) {
  Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
  LoadRewarded();
  // Lets the first load fail completely before the network returns, so the second result belongs
  // to the second request.
  Frames(2);
  Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  LoadRewarded();
  Frames(2);
  EXPECT_EQ(events, (Events{"load failed: No network connection.", "loaded"}));
}

TEST_F(AdsTest, WatchedToTheEndRewardsThenCloses) {
  LoadRewarded();
  Frames(2);
  ASSERT_TRUE(rewarded);
  events.clear();
  rewarded->Show(RewardNote());
  EXPECT_TRUE(events.empty());
  Frames(1, 0.25);  // taken in, countdown starts
  ASSERT_TRUE(ads.showing());
  EXPECT_EQ(rewarded->state(), FullScreenAd::State::Showing);
  Frames(3, 0.25);  // 0.75 s watched
  EXPECT_TRUE(events.empty()) << "no reward before the countdown ends";
  Frames(1, 0.25);  // 1 s
  // The reward comes before the close, so a close handler can already rely on the reward having
  // been given.
  EXPECT_EQ(events, (Events{"reward unlock 2.5", "closed"}));
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(rewarded->state(), FullScreenAd::State::Shown);
  Frames(10);
  EXPECT_EQ(events.size(), 2u) << "reward and close arrive once";
}

TEST_F(AdsTest, RewardCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  LoadRewarded();
  Frames(2);
  events.clear();
  rewarded->Show(RewardNote());
  // Stops scaled time only; Frames still passes 0.25 s a tick, and the countdown must use that.
  Time::SetTimeScale(0);
  Frames(1 + 4, 0.25);
  // The scale is global, so it is restored before the check.
  Time::SetTimeScale(1);
  EXPECT_EQ(events, (Events{"reward unlock 2.5", "closed"}));
}

TEST_F(AdsTest, ClosingEarlyForfeitsTheReward) {
  // The headless panel now closes the ad without watching it through. The frames below run well
  // past the 1 s countdown, so a reward given by mistake would be recorded.
  ads.headlessPresenter().options().autoWatch = false;
  LoadRewarded();
  Frames(2);
  events.clear();
  rewarded->Show(RewardNote());
  Frames(5, 0.5);
  EXPECT_EQ(events, (Events{"closed"}));
}

TEST_F(AdsTest, InterstitialClosesOnlyAfterItsCountdown) {
  // Leaves closing to the test, which can then try it before and after the countdown.
  ads.headlessPresenter().options().autoClose = false;
  LoadInterstitial();
  Frames(2);
  events.clear();
  interstitial->Show();
  Frames(1, 0.25);
  HeadlessAdPresenter& panel = ads.headlessPresenter();
  ASSERT_TRUE(panel.current());
  EXPECT_FALSE(panel.current()->rewarded());
  EXPECT_FALSE(panel.CloseCurrent()) << "the close button appears after the countdown";
  Frames(2, 0.25);  // 0.5 s
  EXPECT_FLOAT_EQ(panel.current()->remainingSeconds(), 0.0f);
  EXPECT_TRUE(panel.CloseCurrent());
  // CloseCurrent only accepts the request; the closed event follows on the next frame.
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, (Events{"closed"}));
  EXPECT_EQ(panel.current(), nullptr);
}

TEST_F(AdsTest, ReusingAShownAdReportsFailedToShow) {
  LoadRewarded();
  Frames(2);
  auto ad = rewarded;
  ad->Show(RewardNote());
  Frames(1 + 4, 0.25);
  ASSERT_EQ(events, (Events{"loaded", "reward unlock 2.5", "closed"}));
  events.clear();
  // The handle is still valid, but an ad can be shown once, so this fails and gives no second
  // reward.
  ad->Show(RewardNote());
  EXPECT_TRUE(events.empty()) << "failure is not reported inside Show";
  Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: The ad has already been shown."}));
  Frames(10, 0.25);
  EXPECT_EQ(events.size(), 1u) << "no reward and no close for a reused ad";
}

TEST_F(AdsTest, ShowingTwiceInOneFrameFailsTheSecond) {
  LoadInterstitial();
  Frames(2);
  events.clear();
  interstitial->Show();
  // The first Show claims the ad at once, even though nothing is presented until the next frame.
  // Only the second call fails; the first ad still runs its 0.5 s and closes.
  interstitial->Show();
  Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: The ad has already been shown."}));
  Frames(2, 0.25);
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(AdsTest, OneFullScreenAdAtATime) {
  ads.headlessPresenter().options().autoClose = false;
  LoadInterstitial();
  LoadRewarded();
  Frames(2);
  events.clear();
  interstitial->Show();
  Frames(1);
  rewarded->Show(RewardNote());
  Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: Another full-screen ad is already showing."}));
  // The refusal happens before the ad is used, so it stays Ready.
  EXPECT_EQ(rewarded->state(), FullScreenAd::State::Ready) << "a refused ad can still be shown later";
}

// Unlike a refusal while another ad is showing, a failure in the panel itself ends the ad: its
// state becomes Shown, and neither reward nor close follows.
TEST_F(AdsTest, PanelThatCannotBePresentedUsesTheAdUp) {
  ads.headlessPresenter().options().failPresent = true;
  LoadRewarded();
  Frames(2);
  events.clear();
  rewarded->Show(RewardNote());
  Frames(3);
  EXPECT_EQ(events, (Events{"failed to show: The ad could not be presented."}));
  EXPECT_EQ(rewarded->state(), FullScreenAd::State::Shown);
}

TEST_F(AdsTest, RequestsFromAWorkerThreadAreDeliveredOnTheFrameLoop) {
  std::thread worker([this] {
    Ads::Initialize([this] { Note("initialised"); });
    LoadRewarded();
  });
  // Joining first means the requests are all made before a frame runs, and that the two threads
  // never touch the fixture at the same time.
  worker.join();
  EXPECT_TRUE(events.empty());
  Frames(2);
  ASSERT_TRUE(rewarded);
  std::thread shower([this] { rewarded->Show(RewardNote()); });
  shower.join();
  Frames(1 + 4, 0.25);
  EXPECT_EQ(events, (Events{"initialised", "loaded", "reward unlock 2.5", "closed"}));
  // Note compares thread ids, so this covers the callbacks of both the load and the show, although
  // each was requested from a worker.
  EXPECT_TRUE(allOnMainThread);
  EXPECT_TRUE(ads.initialized());
}

TEST_F(AdsTest, CallbackThatThrowsIsLoggedAndOthersStillRun) {
  LogCapture log;
  // Queued ahead of the good load, so the exception comes first and must not stop the callback
  // after it.
  RewardedAd::Load("house-rewarded", Ads::NewRequest(),
                   [](std::shared_ptr<RewardedAd>, std::optional<AdError>) { throw std::runtime_error("boom"); });
  LoadRewarded();
  Frames(2);
  EXPECT_EQ(events, (Events{"loaded"}));
  EXPECT_TRUE(log.Contains("A callback threw: boom"));
}

// Stands in for a per-scene component that keeps an interstitial loaded.
class AdHolder : public Component {
  DJ_TYPE(AdHolder, Component)
 public:
  int completions = 0, closes = 0;
};
DJ_REGISTER(AdHolder) {}

TEST_F(AdsTest, OwnedCallbacksAreSkippedOnceTheOwnerIsDestroyed) {
  auto* holder = engine.activeScene().CreateObject("Ads")->AddComponent<AdHolder>();
  // The last argument names the owner. The lambda holds a raw pointer, so without an owner it
  // would write to a destroyed component.
  InterstitialAd::Load("house-interstitial", Ads::NewRequest(),
                       [holder](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { ++holder->completions; }, holder);
  engine.Destroy(holder->gameObject());
  Frames(3);  // the completion arrives after the owner is gone: dropped, no use of a dead object

  auto* keeper = engine.activeScene().CreateObject("Ads2")->AddComponent<AdHolder>();
  LoadInterstitial();
  Frames(2);
  ASSERT_TRUE(interstitial);
  // The same rule for an event handler: this one belongs to keeper, while those added by Subscribe
  // have no owner and outlive it.
  interstitial->OnClosed([keeper] { ++keeper->closes; }, keeper);
  ads.headlessPresenter().options().autoClose = false;
  interstitial->Show();
  Frames(1);
  engine.Destroy(keeper->gameObject());
  // One second is past the 0.5 s countdown, so the panel accepts the close below.
  Frames(1, 1.0);
  ASSERT_TRUE(ads.headlessPresenter().CloseCurrent());
  events.clear();
  Frames(1);
  EXPECT_EQ(events, (Events{"closed"})) << "unowned handlers still run";
}

// Uses no fixture, so no provider is registered. Both calls return without running their callback
// and log one error each, so a caller must not wait for a completion.
TEST(AdsWithoutProvider, RequestsAreDroppedWithAnError) {
  Log::SetEcho(false);
  LogCapture log;
  ASSERT_EQ(AdsModule::Current(), nullptr);
  bool called = false;
  RewardedAd::Load("house-rewarded", Ads::NewRequest(), [&](auto, auto) { called = true; });
  Ads::Initialize([&] { called = true; });
  Log::SetEcho(true);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
  // With no provider, the settings can still be read and give the default unit name.
  EXPECT_EQ(Ads::settings().rewardedUnitId, "house-rewarded");
}

}  // namespace
}  // namespace dj
