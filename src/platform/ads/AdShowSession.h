// AdShowSession: one advertisement on screen — the countdown, the reward rule and the
// close rule, kept apart from any drawing so a headless or a UI panel can present it.
//   interstitial: the close button appears when the countdown ends;
//   rewarded: closable at any time, the reward is earned when the countdown ends.
#pragma once

#include <memory>

#include "platform/ads/FullScreenAd.h"

namespace dj {

class AdShowSession {
 public:
  AdShowSession(std::shared_ptr<FullScreenAd> ad, float countdownSeconds)
      : ad_(std::move(ad)), countdown_(countdownSeconds < 0 ? 0 : countdownSeconds) {}

  const FullScreenAd& ad() const { return *ad_; }
  FullScreenAd::Format format() const { return ad_->format(); }
  const HousePromo& promo() const { return ad_->promo(); }
  bool rewarded() const { return format() == FullScreenAd::Format::Rewarded; }

  float countdownSeconds() const { return countdown_; }
  float elapsedSeconds() const { return elapsed_; }
  /// Seconds left on the countdown, 0 once it ended.
  float remainingSeconds() const { return elapsed_ >= countdown_ ? 0 : countdown_ - elapsed_; }
  bool countdownFinished() const { return elapsed_ >= countdown_; }
  bool rewardEarned() const { return rewardEarned_; }
  /// Whether the player may close the panel now.
  bool canClose() const { return rewarded() || countdownFinished(); }

  /// The player's close; ignored (false) while canClose is false.
  bool RequestClose();
  bool closeRequested() const { return closeRequested_; }

  /// Runs the countdown by `seconds` of real time; true on the call that earns the reward.
  bool Advance(float seconds);

 private:
  std::shared_ptr<FullScreenAd> ad_;
  float countdown_;
  float elapsed_ = 0;
  bool rewardEarned_ = false;
  bool closeRequested_ = false;
};

}  // namespace dj
