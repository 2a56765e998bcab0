// Provider settings from JSON: values, safe defaults for bad entries, and file errors.
#include <gtest/gtest.h>

#include "platform/ads/AdSettings.h"
#include "platform/core/Log.h"

namespace dj {
namespace {

// Feeds JSON text to the settings parser and checks what comes back. Bad individual entries leave
// a usable result and a warning each, while input that is not a JSON object, or a file that cannot
// be read, gives a failed result with no settings. Callers therefore test ok() before they read
// the value.
TEST(AdSettings, ReadsEverySetting) {
  Result<AdSettings> r = AdSettings::Parse(R"({
    "rewardedUnitId": "r-1", "interstitialUnitId": "i-1",
    "loadLatencyFrames": 5, "loadLatencySeconds": 0.75, "fillRate": 0.5, "randomSeed": 7,
    "offline": true, "rewardedCountdownSeconds": 12, "interstitialCountdownSeconds": 3,
    "rewardType": "coins", "rewardAmount": 50,
    "promotions": [{"kind": "vehicle", "target": "Monster Truck", "title": "Big wheels", "text": "Now in the shop",
                    "art": "coin"},
                   {"kind": "level", "target": "Level 4", "title": "Night drive"}]
  })");
  ASSERT_TRUE(r.ok()) << r.error();
  const AdSettings& s = *r;
  EXPECT_EQ(s.rewardedUnitId, "r-1");
  EXPECT_EQ(s.interstitialUnitId, "i-1");
  EXPECT_EQ(s.loadLatencyFrames, 5);
  EXPECT_FLOAT_EQ(s.loadLatencySeconds, 0.75f);
  EXPECT_FLOAT_EQ(s.fillRate, 0.5f);
  EXPECT_EQ(s.randomSeed, 7u);
  EXPECT_TRUE(s.offline);
  EXPECT_FLOAT_EQ(s.rewardedCountdownSeconds, 12);
  EXPECT_FLOAT_EQ(s.interstitialCountdownSeconds, 3);
  EXPECT_EQ(s.rewardType, "coins");
  EXPECT_DOUBLE_EQ(s.rewardAmount, 50);
  ASSERT_EQ(s.promotions.size(), 2u);
  EXPECT_EQ(s.promotions[0].kind, HousePromo::Kind::Vehicle);
  EXPECT_EQ(s.promotions[0].target, "Monster Truck");
  EXPECT_EQ(s.promotions[0].art, "coin");
  EXPECT_EQ(s.promotions[1].kind, HousePromo::Kind::Level);
  EXPECT_EQ(s.promotions[1].text, "");
  EXPECT_EQ(s.promotions[1].art, "") << "no art: the panel picks by kind";
}

TEST(AdSettings, BadEntriesWarnAndKeepSafeValues) {
  Log::SetEcho(false);
  LogCapture log;
  Result<AdSettings> r = AdSettings::Parse(R"({
    "rewardedUnitId": 5, "offline": "yes", "fillRate": 3, "loadLatencyFrames": 0,
    "rewardedCountdownSeconds": -1, "colour": "red",
    "promotions": [{"kind": "boat", "title": "Sail"}, {"kind": "level"}, 7]
  })", "ads.json");
  // Echo is global, so it is restored before the first assertion that could leave the test early.
  Log::SetEcho(true);
  ASSERT_TRUE(r.ok());
  // Comparing with a fresh object keeps the test valid if the default values change.
  const AdSettings defaults;
  EXPECT_EQ(r->rewardedUnitId, defaults.rewardedUnitId);
  EXPECT_EQ(r->offline, defaults.offline);
  // Numbers out of range go to the nearest limit and not to the default: 3 becomes 1, and below
  // that 0 frames become 1 and −1 s becomes 0.
  EXPECT_FLOAT_EQ(r->fillRate, 1.0f);
  EXPECT_EQ(r->loadLatencyFrames, 1);
  EXPECT_FLOAT_EQ(r->rewardedCountdownSeconds, 0.0f);
  ASSERT_EQ(r->promotions.size(), 1u) << "entries without a title or not objects are skipped";
  // The survivor is "Sail": its unknown kind "boat" falls back to Level.
  EXPECT_EQ(r->promotions[0].kind, HousePromo::Kind::Level);
  // Six settings, counting the unknown 'colour', plus three promotions: an unknown kind, a missing
  // title and a non-object.
  EXPECT_EQ(log.Count(Log::Level::Warning), 9);
  // rfind with position 0 matches only at the start, so each warning must open with the source
  // name given to Parse.
  for (const Log::Line& l : log.lines()) EXPECT_EQ(l.message.rfind("ads.json: '", 0), 0u) << l.message;
  EXPECT_TRUE(log.Contains("'colour' is not a setting"));
}

TEST(AdSettings, UnreadableOrNonObjectInputFails) {
  EXPECT_FALSE(AdSettings::Parse("not json").ok());
  // Valid JSON, but an array at the top level.
  EXPECT_FALSE(AdSettings::Parse("[1, 2]").ok());
  Result<AdSettings> missing = AdSettings::LoadFile("/nonexistent/ads.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/ads.json"), std::string::npos);
}

}  // namespace
}  // namespace dj
