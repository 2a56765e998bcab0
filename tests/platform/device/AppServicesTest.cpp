// Small application services: quit, vibration, local time.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/device/GarbageCollector.h"
#include "platform/device/Handheld.h"

namespace dj {
namespace {

// Checks device services that are reached through static calls and therefore share state across
// the process. Quit finds the live Engine without being handed one, and vibration and the current
// time go through replaceable hooks. A test that installs a hook removes it again, so later code
// gets the normal behaviour back.
TEST(AppServices, QuitAsksTheEngineToStop) {
  Application::Quit();  // without an engine: nothing happens
  Engine engine;
  EXPECT_FALSE(engine.quitRequested());
  Application::Quit();
  EXPECT_TRUE(engine.quitRequested());
}

TEST(AppServices, VibrationGoesToTheHookAndIsCounted) {
  Handheld::ResetVibrationCount();
  Handheld::Vibrate();  // no hook: a no-op that still counts
  int rumbles = 0;
  Handheld::SetVibrationHook([&] { ++rumbles; });
  Handheld::Vibrate();
  Handheld::Vibrate();
  // The hook captures the local counter by reference, so it must be gone before the test returns.
  Handheld::SetVibrationHook({});
  EXPECT_EQ(rumbles, 2);
  EXPECT_EQ(Handheld::vibrationCount(), 3);
}

TEST(AppServices, IncrementalCollectionIsANoOp) {
  EXPECT_FALSE(GarbageCollector::isIncremental());
  EXPECT_FALSE(GarbageCollector::CollectIncremental(1000000));
}

TEST(AppServices, LocalTimeFormats) {
  DateTime::SetNowSource([] { return DateTime{2024, 1, 31, 23, 59, 59, 7}; });
  const DateTime now = DateTime::Now();
  // Restores the real clock, which the final checks on the current date need; now already holds
  // its fixed value.
  DateTime::SetNowSource({});
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"yyyyMMdd_HHmmss", "20240131_235959"},
      {"'Recording_'yyyyMMdd_HHmmss", "Recording_20240131_235959"},
      {"yy-M-d H:m:s.fff", "24-1-31 23:59:59.007"},
      {"dd/MM/yyyy", "31/01/2024"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(now.ToString(c.pattern), c.text) << c.pattern;

  const DateTime early{2005, 3, 4, 5, 6, 7, 0};
  EXPECT_EQ(early.ToString("yyyyMMdd_HHmmss"), "20050304_050607");
  const DateTime real = DateTime::Now();
  EXPECT_GE(real.year, 2024);
  EXPECT_GE(real.month, 1);
  EXPECT_LE(real.month, 12);
}

}  // namespace
}  // namespace dj
