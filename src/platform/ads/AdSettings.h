// AdSettings: everything about the house-advertisement provider that is configuration —
// unit identifiers, load latency, fill, offline mode, countdowns, reward and promotions.
// Loadable from a JSON file (keys named as the fields).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/HousePromo.h"
#include "platform/core/Result.h"

namespace dj {

struct AdSettings {
  std::string rewardedUnitId = "house-rewarded";          ///< the only unit rewarded loads accept
  std::string interstitialUnitId = "house-interstitial";  ///< the only unit interstitial loads accept
  /// Frames from the request to the completion (>= 1): a load requested during frame N
  /// completes at the start of frame N + loadLatencyFrames at the earliest.
  int loadLatencyFrames = 1;
  /// Real seconds that must also have passed, counted from the start of frame N + 1 (>= 0).
  float loadLatencySeconds = 0.0f;
  float fillRate = 1.0f;            ///< share of loads that get an advertisement, 0..1
  unsigned randomSeed = 1;          ///< seed of the fill draw (fill rates between 0 and 1)
  bool offline = false;             ///< every load fails as if the network were down
  float rewardedCountdownSeconds = 10.0f;     ///< watch time to earn the reward
  float interstitialCountdownSeconds = 5.0f;  ///< time before the close button appears
  std::string rewardType = "unlock";
  double rewardAmount = 1.0;
  /// Shown in turn, one per loaded advertisement. Empty: two built-in generic promotions.
  std::vector<HousePromo> promotions;

  /// The promotions used when `promotions` is empty.
  static std::vector<HousePromo> DefaultPromotions();

  /// Reads settings from JSON text. Unknown keys and values of the wrong type log one
  /// "[Ads]" warning naming `source` and the key, and keep the default. Out-of-range
  /// numbers are clamped (with a warning). Fails only when the text is not a JSON object.
  static Result<AdSettings> Parse(std::string_view json, std::string_view source = "ads settings");
  /// Parse of a file; fails when it cannot be read or is not a JSON object.
  static Result<AdSettings> LoadFile(const std::string& path);
  /// The game's settings file, <assets>/settings/ads.json (kDefaultFile). A missing file
  /// gives the defaults silently; an unreadable one logs one error and gives the defaults.
  static AdSettings LoadDefault();
  static constexpr const char* kDefaultFile = "settings/ads.json";
};

}  // namespace dj
