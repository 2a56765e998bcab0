// RewardAdStatusLabel: tells the player whether a rewarded advert can be watched now —
// `readyText` while RewardAdManager holds a loaded, unused advert, `loadingText` otherwise
// (before the first load, while one plays, until the next one has loaded).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class RewardAdStatusLabel : public Component {
  DJ_TYPE(RewardAdStatusLabel, Component)
 public:
  Ref<Text> label;                              ///< required
  std::string readyText = "Watch an ad";
  std::string loadingText = "Ad loading...";

  /// True when RewardAdManager::Instance holds an advert that has not been shown.
  static bool AdReady();

 public:  // lifecycle
  void Update() override;

 private:
  int shown_ = -1;  // 1 ready, 0 loading, -1 not written yet
};

}  // namespace dj
