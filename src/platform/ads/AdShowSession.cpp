// AdShowSession: countdown and close rules.
#include "platform/ads/AdShowSession.h"

namespace dj {

// Counts up elapsed time until a close is accepted, after which Advance changes nothing; a
// rewarded session signals its reward just once, through rewardEarned_.
bool AdShowSession::RequestClose() {
  if (!canClose()) return false;
  closeRequested_ = true;
  return true;
}

bool AdShowSession::Advance(float seconds) {
  if (closeRequested_) return false;
  if (seconds > 0) elapsed_ += seconds;
  if (rewarded() && !rewardEarned_ && countdownFinished()) {
    rewardEarned_ = true;
    return true;
  }
  return false;
}

}  // namespace dj
