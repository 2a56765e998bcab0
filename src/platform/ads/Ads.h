// Ads: entry points of the advertising SDK that need no advertisement — initialise, the
// default request and the settings (unit identifiers) of the running provider.
#pragma once

#include <functional>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSettings.h"

namespace dj {

struct Ads {
  /// Initialises the provider; `onComplete` runs on the frame loop. Loads need not wait for it.
  static void Initialize(std::function<void()> onComplete);
  /// A default request with no targeting.
  static AdRequest NewRequest() { return {}; }
  /// A copy of the running provider's settings (unit identifiers), or the defaults when
  /// none runs. Main thread.
  static AdSettings settings();
};

}  // namespace dj
