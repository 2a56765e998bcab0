// HeadlessAdPresenter: presents advertisements with no screen. It "shows" at once and
// plays the player's part by its options, so tests and headless runs reach every path.
#pragma once

#include "platform/ads/AdPresenter.h"

namespace dj {

class HeadlessAdPresenter : public AdPresenter {
 public:
  struct Options {
    /// Let the countdown run to its end before closing. False: close at the first moment
    /// allowed (a rewarded ad at once, forfeiting the reward; an interstitial when its
    /// countdown ends).
    bool autoWatch = true;
    /// Close by itself once the ad was watched. False: stays up until CloseCurrent().
    bool autoClose = true;
    /// Refuse to present (the ad reports failed-to-show).
    bool failPresent = false;
  };

  HeadlessAdPresenter() = default;
  explicit HeadlessAdPresenter(Options options) : options_(options) {}

  Options& options() { return options_; }
  /// The session on screen, or null.
  AdShowSession* current() const { return current_; }
  /// The player presses close now; false when nothing is up or closing is not allowed yet.
  bool CloseCurrent();
  int presentedCount() const { return presented_; }

  bool Present(AdShowSession& session) override;
  void Update(AdShowSession& session) override;
  void Dismiss(AdShowSession& session) override;

 private:
  Options options_;
  AdShowSession* current_ = nullptr;
  int presented_ = 0;
};

}  // namespace dj
