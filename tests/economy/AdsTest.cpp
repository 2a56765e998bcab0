// RewardAdManager, InterstitialAds and InterstitialPacer on the headless provider: which
// callback runs when, reloads after use, a used advert shown again, the single manager
// across scene loads, and interstitials that never hold up the flow.
#include "EconomyFixture.h"
#include "economy/InterstitialAds.h"
#include "economy/InterstitialPacer.h"

namespace dj::test {
namespace {

using Ads = EconomyTest;

// The callbacks capture `this`, so a Calls object must stay where it is and outlive every request
// it was handed to.
struct Calls {
  int rewarded = 0, failed = 0;
  std::function<void()> Reward() { return [this] { ++rewarded; }; }
  std::function<void()> Fail() { return [this] { ++failed; }; }
};

TEST_F(Ads, NotReadyRunsOnlyThatRequestsFailureAndLoads) {
  // Set before the manager is made, because its creation already starts the first load.
  ads.settings().offline = true;
  RewardAdManager* m = MakeAdManager();
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load: No network connection."));
  ASSERT_FALSE(m->rewardedAd);
  Calls first, second;
  m->ShowRewardedAd(first.Reward(), first.Fail());
  EXPECT_EQ(first.failed, 1);
  m->ShowRewardedAd(second.Reward(), second.Fail());
  // These frames let the loads started by both requests fail as well. If the manager kept the
  // first request's callback, one of those failures could raise first.failed to 2.
  Frames(3);
  EXPECT_EQ(first.failed, 1) << "an earlier request is not notified again";
  EXPECT_EQ(second.failed, 1);
  EXPECT_EQ(first.rewarded + second.rewarded, 0);
  int notReady = 0, loads = 0;
  for (auto& l : log.lines()) {
    notReady += l.message == "Rewarded ad not ready!";
    loads += l.message == "Loading Rewarded Ad...";
  }
  EXPECT_EQ(notReady, 2);
  EXPECT_EQ(loads, 3);  // at creation, then one per request
}

TEST_F(Ads, RewardRunsTheRequestsRewardOnceAndTheCloseReloads) {
  RewardAdManager* m = MakeAdManager();
  ASSERT_TRUE(m->rewardedAd);
  // Keeps the handle of the advert about to be shown, so that the one held after the close can be
  // told apart from it.
  auto shown = m->rewardedAd;
  Calls c;
  m->ShowRewardedAd(c.Reward(), c.Fail());
  // The fixture's countdown is 0.5 s and its load takes one frame, so 1.5 s covers watching,
  // closing and reloading.
  Seconds(1.5);
  EXPECT_EQ(c.rewarded, 1);
  EXPECT_EQ(c.failed, 0);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Reward earned: unlock amount: 1"));
  ASSERT_TRUE(m->rewardedAd);
  EXPECT_NE(m->rewardedAd, shown) << "closing loaded a fresh advert";
}

TEST_F(Ads, ClosedEarlyRunsNeitherCallbackAndReloads) {
  // Without autoWatch the presenter closes the advert before the reward is earned. The manager
  // treats that as neither a reward nor a failure, so both counters stay at 0.
  ads.headlessPresenter().options().autoWatch = false;
  RewardAdManager* m = MakeAdManager();
  auto shown = m->rewardedAd;
  Calls c;
  m->ShowRewardedAd(c.Reward(), c.Fail());
  Seconds(0.5);
  EXPECT_EQ(c.rewarded + c.failed, 0);
  EXPECT_NE(m->rewardedAd, shown);
}

TEST_F(Ads, UsedAdvertShownAgainFailsThroughTheFailedEvent) {
  RewardAdManager* m = MakeAdManager();
  Calls first;
  m->ShowRewardedAd(first.Reward(), first.Fail());
  // The reload after the close takes long: the used advert is still the handle.
  ads.settings().loadLatencySeconds = 30;
  Seconds(1.5);
  ASSERT_EQ(first.rewarded, 1);
  ASSERT_NE(m->rewardedAd->state(), FullScreenAd::State::Ready);
  // Earlier loads wrote the same "Loading" line; after clearing, a match can only come from the
  // second request.
  log.Clear();
  Calls second;
  m->ShowRewardedAd(second.Reward(), second.Fail());
  Frames(3);
  // Unlike a request made with no advert loaded, this one does not run its failure callback: the
  // advert's failed event logs the error and starts a new load instead.
  EXPECT_EQ(second.rewarded + second.failed, 0);
  EXPECT_EQ(first.rewarded, 1);
  EXPECT_TRUE(log.Has(Log::Level::Error, "Rewarded ad failed to show: The ad has already been shown."));
  EXPECT_TRUE(log.Has(Log::Level::Info, "Loading Rewarded Ad..."));
}

TEST_F(Ads, SecondManagerDestroysItselfAndTheFirstOutlivesSceneLoads) {
  engine.RegisterSceneBuilder("Next", [](Scene& s) {
    // Runs while the first manager is alive, so this one finds Instance taken and removes its
    // object; the two frames after the load give that time to happen.
    s.CreateObject("LaterAds")->AddComponent<RewardAdManager>();
    return true;
  });
  RewardAdManager* first = MakeAdManager();
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  Frames(2);
  EXPECT_EQ(RewardAdManager::Instance.get(), first);
  EXPECT_EQ(engine.Find("LaterAds"), nullptr);
  EXPECT_NE(engine.Find("RewardAds"), nullptr);
  // The log covers the whole test, so the single line is the first manager's own load at creation.
  int loads = 0;
  for (auto& l : log.lines()) loads += l.message == "Loading Rewarded Ad...";
  EXPECT_EQ(loads, 1) << "the second manager starts no load";
}

TEST_F(Ads, InterstitialShowsOnceThenReloads) {
  auto* inter = Object("Inter")->AddComponent<InterstitialAds>();
  Frames(3);
  ASSERT_TRUE(inter->interstitialAd);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Interstitial loaded successfully"));
  inter->ShowInterstitialAd();
  // Called in the same frame as the first show, which has already used up the advert. This call
  // therefore takes the not-ready path and asks for a load instead of showing twice.
  inter->ShowInterstitialAd();
  EXPECT_TRUE(log.Has(Log::Level::Info, "Interstitial not ready. Loading again..."));
  Seconds(1.5);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Interstitial closed. Loading new one..."));
  EXPECT_TRUE(inter->interstitialAd);
}

TEST_F(Ads, InterstitialThatFailsToLoadNeverHoldsUpTheFlow) {
  ads.settings().offline = true;
  engine.RegisterSceneBuilder("Menu", [](Scene&) { return true; });
  SceneObject* flow = Object("Flow");
  auto* inter = flow->AddComponent<InterstitialAds>();
  auto* pacer = flow->AddComponent<InterstitialPacer>();
  pacer->ads = inter;
  // Makes the pacer due at once, so that ShowIfDue really reaches the ads component. The "not
  // ready" line checked at the end proves it did.
  pacer->firstAfterSeconds = 0;
  // The pacing is static and shared between pacers, so without a reset the times left by another
  // test would decide whether this one is due.
  InterstitialPacer::ResetPacing();
  Frames(3);
  EXPECT_TRUE(log.Contains("Interstitial failed to load: No network connection."));
  // What a Back button does: the interstitial if due, then the scene change.
  pacer->ShowIfDue();
  // ShowIfDue returns without waiting for an advert, so the scene change is requested in the same
  // frame and is complete after one tick.
  SceneManager::LoadScene("Menu");
  Frames(1);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Interstitial not ready. Loading again..."));
}

TEST_F(Ads, PacerSpacesInterstitialsInRealTime) {
  SceneObject* flow = Object("Flow");
  auto* inter = flow->AddComponent<InterstitialAds>();
  auto* pacer = flow->AddComponent<InterstitialPacer>();
  pacer->ads = inter;
  pacer->firstAfterSeconds = 180;
  pacer->minimumIntervalSeconds = 240;
  InterstitialPacer::ResetPacing();
  Frames(3);
  // Real time since start → due?
  struct Case { double at; bool due; };
  // 10 is before the first 180 s; 200 is past them, and an advert is shown. 300 is only 100 s
  // after that show, while 445 is 245 s after it and passes the 240 s interval. The last case
  // depends on the show made in the second.
  for (Case c : {Case{10, false}, Case{200, true}, Case{300, false}, Case{445, true}}) {
    while (engine.clocks().realTime < c.at) engine.Tick(0.25);
    // Due is asked twice for each case, so asking must not use up the turn; only ShowIfDue starts
    // a new interval.
    EXPECT_EQ(pacer->Due(), c.due) << c.at;
    if (pacer->Due()) pacer->ShowIfDue();
  }
}

}  // namespace
}  // namespace dj::test
