// InterstitialPacer: decides whether a moment the player accepts (leaving a shop for the
// menu or for a level) shows an interstitial: only once `firstAfterSeconds` of real time
// have passed since the game started and at least `minimumIntervalSeconds` since the
// last one the pacer let through (in any scene of this run). Bound to the buttons that
// leave a shop scene, ahead of their scene change; it never delays the change.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class InterstitialAds;

class InterstitialPacer : public Component {
  DJ_TYPE(InterstitialPacer, Component)
 public:
  Ref<InterstitialAds> ads;              ///< required; without it nothing is shown
  float firstAfterSeconds = 180;         ///< s of real time since start before the first one
  float minimumIntervalSeconds = 240;    ///< s of real time between two

  /// Shows an interstitial when one is due (see above); otherwise does nothing.
  void ShowIfDue();
  /// True when ShowIfDue would show one now.
  bool Due() const;

  /// Forgets the last one (tests; a new run starts with none).
  static void ResetPacing() { lastShown_ = -1; }

 private:
  static inline double lastShown_ = -1;  // real s since start; -1: none yet this run
};

}  // namespace dj
