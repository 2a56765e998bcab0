// AdsModule: request intake, load completion, the on-screen session and delivery.
#include "platform/ads/AdsModule.h"

#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace dj {

namespace {
// Carries loads and shows through two queues: requests wait in tasks_, outcomes wait in events_.
// Advance drains the first, ages the entries in loads_, steps the one session on screen together
// with its presenter, then drains the second, so callbacks run after the frame's own changes to
// loads_ and session_. An advertisement moves from Ready to Showing to Shown and never back, which
// is what makes a second show fail. gCurrent is the module the static facades reach, and is atomic
// because they may be called from other threads.
std::atomic<AdsModule*> gCurrent{nullptr};

const char* FormatWord(FullScreenAd::Format f) {
  return f == FullScreenAd::Format::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

void AdsModule::ReportMissing(const std::string& what) {
  Log::Error("Ads", "No advertising provider is running; " + what + " dropped");
}

AdsModule::AdsModule(AdSettings settings, AdPresenter* presenter)
    : settings_(std::move(settings)), presenter_(presenter), rng_(0x9E3779B97F4A7C15ull ^ settings_.randomSeed) {
  gCurrent.store(this);
}

AdsModule::~AdsModule() {
  AdsModule* self = this;
  // Clears the pointer only while it still names this module: with A created before B, destroying
  // A leaves B current.
  gCurrent.compare_exchange_strong(self, nullptr);
}

AdsModule* AdsModule::Current() { return gCurrent.load(); }

void AdsModule::SetPresenter(AdPresenter* presenter) {
  // The presenter that accepted a session must also receive its Update and Dismiss, so it cannot
  // be swapped midway.
  if (session_) {
    Log::Error("Ads", "Cannot change the presenter while an advertisement is on screen");
    return;
  }
  presenter_ = presenter;
}

void AdsModule::Initialize(std::function<void()> onComplete) {
  // The flag flips at once, on the caller's thread; only the callback waits for the next events_
  // pump.
  initialized_.store(true);
  if (onComplete) events_.Post(std::move(onComplete));
}

void AdsModule::LoadRewarded(std::string adUnitId, RewardedAd::LoadCompletion completion) {
  tasks_.Post([this, unit = std::move(adUnitId), done = std::move(completion)]() mutable {
    TakeLoad({FullScreenAd::Format::Rewarded, std::move(unit), 0, 0, std::move(done), {}});
  });
}

void AdsModule::LoadInterstitial(std::string adUnitId, InterstitialAd::LoadCompletion completion) {
  tasks_.Post([this, unit = std::move(adUnitId), done = std::move(completion)]() mutable {
    TakeLoad({FullScreenAd::Format::Interstitial, std::move(unit), 0, 0, {}, std::move(done)});
  });
}

void AdsModule::ShowRewarded(std::shared_ptr<RewardedAd> ad, RewardedAd::RewardHandler onReward) {
  tasks_.Post([this, ad = std::move(ad), h = std::move(onReward)]() mutable { TakeShow(std::move(ad), std::move(h)); });
}

void AdsModule::ShowInterstitial(std::shared_ptr<InterstitialAd> ad) {
  tasks_.Post([this, ad = std::move(ad)]() mutable { TakeShow(std::move(ad), {}); });
}

void AdsModule::TakeLoad(PendingLoad load) {
  // Advance takes requests in before it counts frames down, so the frame of intake counts as the
  // first. A latency of 3 goes 2, 1, 0 and completes two frames after intake; 0 or less is raised
  // to 1 and completes in the intake frame if loadLatencySeconds allows.
  load.framesLeft = settings_.loadLatencyFrames < 1 ? 1 : settings_.loadLatencyFrames;
  load.startTime = now_;
  loads_.push_back(std::move(load));
}

void AdsModule::PostFailedToShow(const std::shared_ptr<FullScreenAd>& ad, AdError::Code code, std::string message) {
  events_.Post([ad, error = AdError{code, std::move(message)}] { ad->failedToShow.Raise(error); });
}

void AdsModule::TakeShow(std::shared_ptr<FullScreenAd> ad, RewardedAd::RewardHandler onReward) {
  if (!ad) {
    Log::Error("Ads", "Show called without an advertisement");
    return;
  }
  if (ad->state_ != FullScreenAd::State::Ready) {
    PostFailedToShow(ad, AdError::Code::AlreadyShown, "The ad has already been shown.");
    return;
  }
  if (session_) {
    PostFailedToShow(ad, AdError::Code::AnotherAdShowing, "Another full-screen ad is already showing.");
    return;
  }
  const float countdown = ad->format() == FullScreenAd::Format::Rewarded ? settings_.rewardedCountdownSeconds
                                                                         : settings_.interstitialCountdownSeconds;
  // A shown advertisement is used up even when its panel could not be put up.
  ad->state_ = FullScreenAd::State::Showing;
  auto session = std::make_unique<AdShowSession>(ad, countdown);
  // The session is stored only after the presenter accepts it. On refusal it is destroyed on
  // return, so a presenter that returns false must not keep its address.
  if (!presenter().Present(*session)) {
    ad->state_ = FullScreenAd::State::Shown;
    PostFailedToShow(ad, AdError::Code::PresentationFailed, "The ad could not be presented.");
    return;
  }
  // Moving the unique_ptr leaves the session at the same heap address, so the pointer a presenter
  // took in Present stays valid.
  session_ = std::move(session);
  sessionAd_ = std::move(ad);
  rewardHandler_ = std::move(onReward);
}

bool AdsModule::Fills() {
  // The two extremes return without drawing a number, so they leave the seeded sequence where it
  // was.
  if (settings_.fillRate >= 1.0f) return true;
  if (settings_.fillRate <= 0.0f) return false;
  // xorshift64*: reproducible for a given seed.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 53 bits, scaled by 2^-53, give a value from 0 up to but not including 1. With a
  // fillRate of 0.25, a draw of 0.2 fills and 0.25 does not.
  return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0) < settings_.fillRate;
}

void AdsModule::Complete(PendingLoad& load) {
  std::optional<AdError> error;
  const std::string& expected = load.format == FullScreenAd::Format::Rewarded ? settings_.rewardedUnitId
                                                                              : settings_.interstitialUnitId;
  // The order decides which error is reported, and a request refused for its unit or the network
  // never reaches Fills, so it uses up no random number.
  if (load.adUnitId != expected) {
    error = AdError{AdError::Code::InvalidRequest,
                    "Unknown ad unit '" + load.adUnitId + "' for " + FormatWord(load.format) + " ads."};
  } else if (settings_.offline || Application::internetReachability() == NetworkReachability::NotReachable) {
    error = AdError{AdError::Code::NetworkError, "No network connection."};
  } else if (!Fills()) {
    error = AdError{AdError::Code::NoFill, "No ad to show."};
  }

  HousePromo promo;
  if (!error) {
    const std::vector<HousePromo> defaults = settings_.promotions.empty() ? AdSettings::DefaultPromotions()
                                                                          : std::vector<HousePromo>{};
    const std::vector<HousePromo>& list = settings_.promotions.empty() ? defaults : settings_.promotions;
    // Promotions rotate over successful loads of both formats: with three in the list the picks
    // are 0, 1, 2, 0. The modulo is taken at each pick, so the list may change length between
    // loads.
    promo = list[nextPromo_++ % list.size()];
  }
  if (load.format == FullScreenAd::Format::Rewarded) {
    std::shared_ptr<RewardedAd> ad;
    if (!error)
      ad = std::make_shared<RewardedAd>(load.adUnitId, promo, nextId_++, AdReward{settings_.rewardType, settings_.rewardAmount});
    if (load.rewardedDone)
      events_.Post([done = std::move(load.rewardedDone), ad, error] { done(ad, error); });
  } else {
    std::shared_ptr<InterstitialAd> ad;
    if (!error) ad = std::make_shared<InterstitialAd>(load.adUnitId, promo, nextId_++);
    if (load.interstitialDone)
      events_.Post([done = std::move(load.interstitialDone), ad, error] { done(ad, error); });
  }
}

void AdsModule::EndSession() {
  // Dismiss needs a live session, so it comes before the reset; the posted event holds its own
  // share of the advertisement, which outlives sessionAd_.
  presenter().Dismiss(*session_);
  sessionAd_->state_ = FullScreenAd::State::Shown;
  events_.Post([ad = sessionAd_] { ad->closed.Raise(); });
  session_.reset();
  sessionAd_.reset();
  rewardHandler_ = {};
}

void AdsModule::Advance(double realTimeSeconds) {
  // The first call yields 0 instead of the whole clock reading, and a clock that stands still or
  // goes back yields 0 too.
  const float dt = started_ && realTimeSeconds > now_ ? static_cast<float>(realTimeSeconds - now_) : 0.0f;
  now_ = realTimeSeconds;
  started_ = true;

  // Requests made since the last frame; a show taken in now starts its countdown now.
  const bool hadSession = session_ != nullptr;
  tasks_.Pump("Ads");

  for (size_t i = 0; i < loads_.size();) {
    PendingLoad& load = loads_[i];
    --load.framesLeft;
    if (load.framesLeft <= 0 && now_ - load.startTime >= settings_.loadLatencySeconds) {
      // The entry is moved out before the erase, which invalidates `load`. The index stays put
      // because the next entry has slid into its place.
      PendingLoad done = std::move(load);
      loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      Complete(done);
    } else {
      ++i;
    }
  }

  if (session_) {
    // A session taken in this frame advances by 0, not by the time since the previous frame, so
    // its countdown starts in full. Advancing before Update lets the presenter see a countdown
    // that has just ended.
    if (session_->Advance(hadSession ? dt : 0.0f) && rewardHandler_) {
      // The cast holds because the session reports a reward only for the Rewarded format, which
      // only RewardedAd passes to its base. Posting here, ahead of EndSession, delivers the reward
      // before the closed event.
      const RewardedAd& ad = static_cast<const RewardedAd&>(*sessionAd_);
      events_.Post([h = rewardHandler_, reward = ad.reward()] { h(reward); });
    }
    presenter().Update(*session_);
    if (session_->closeRequested()) EndSession();
  }

  // Pumped last, so outcomes posted above arrive in this same frame. A load or show requested by a
  // callback goes to tasks_ and waits for the next frame.
  events_.Pump("Ads");
}

void AdsModule::BeginFrame(Engine& engine) { Advance(engine.clocks().realTime); }

void AdsModule::Shutdown(Engine&) {
  // Shutdown takes the panel down without raising closed, and the queued requests and callbacks
  // are dropped without running.
  if (session_) {
    presenter().Dismiss(*session_);
    session_.reset();
    sessionAd_.reset();
  }
  tasks_.Clear();
  events_.Clear();
  loads_.clear();
}

}  // namespace dj
