// Stopwatch on an injected clock and on the engine's real-time clock.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/device/Stopwatch.h"

namespace dj {
namespace {

double gNow = 0;
double FakeClock() { return gNow; }

TEST(Stopwatch, MillisecondsComponentOfElapsedTime) {
  struct Case {
    double seconds;
    int64_t totalMs;
    int component;
  };
  const Case cases[] = {{0, 0, 0},          {0.0009, 0, 0},     {0.016, 16, 16},   {0.999, 999, 999},
                        {1.0, 1000, 0},     {1.25, 1250, 250},  {1.0005, 1000, 0}, {59.0421, 59042, 42},
                        {3600.5, 3600500, 500}};
  for (const Case& c : cases) {
    gNow = 100;
    Stopwatch sw(&FakeClock);
    sw.Start();
    gNow = 100 + c.seconds;
    EXPECT_EQ(sw.ElapsedMilliseconds(), c.totalMs) << c.seconds;
    EXPECT_EQ(sw.ElapsedMillisecondsComponent(), c.component) << c.seconds;
  }
}

TEST(Stopwatch, ClockReadingsDoNotDriftAcrossMillisecondBoundaries) {
  gNow = 0.4;
  Stopwatch sw(&FakeClock);
  sw.Start();
  gNow = 0.7;  // 0.7 - 0.4 is 0.29999999999999993 in doubles
  EXPECT_EQ(sw.ElapsedMilliseconds(), 300);
  EXPECT_EQ(sw.ElapsedMillisecondsComponent(), 300);
}

TEST(Stopwatch, StartStopResetRestart) {
  gNow = 10;
  Stopwatch sw(&FakeClock);
  EXPECT_FALSE(sw.IsRunning());
  EXPECT_EQ(sw.ElapsedNanoseconds(), 0);
  gNow = 11;
  EXPECT_EQ(sw.ElapsedNanoseconds(), 0) << "a stopped stopwatch does not count";

  sw.Start();
  gNow = 11.5;
  sw.Start();  // no effect while running
  gNow = 12;
  sw.Stop();
  EXPECT_FALSE(sw.IsRunning());
  EXPECT_EQ(sw.ElapsedMilliseconds(), 1000);
  gNow = 20;
  EXPECT_EQ(sw.ElapsedMilliseconds(), 1000) << "stopped time is frozen";

  sw.Start();  // accumulates
  gNow = 20.25;
  EXPECT_EQ(sw.ElapsedMilliseconds(), 1250);

  sw.Reset();
  EXPECT_FALSE(sw.IsRunning());
  EXPECT_EQ(sw.ElapsedMilliseconds(), 0);

  sw.Restart();
  EXPECT_TRUE(sw.IsRunning());
  gNow = 20.5;
  EXPECT_EQ(sw.ElapsedMilliseconds(), 250);
  gNow = 21;
  sw.Restart();
  EXPECT_EQ(sw.ElapsedMilliseconds(), 0);
}

TEST(Stopwatch, DefaultClockIsTheEnginesRealTime) {
  Engine engine;
  engine.Tick(0.5);
  Stopwatch sw;
  sw.Start();
  engine.Tick(0.125);
  EXPECT_EQ(sw.ElapsedMilliseconds(), 125);
  // Real time runs while the game is paused or slowed down.
  Time::SetTimeScale(0);
  engine.Tick(1.0);
  Time::SetTimeScale(1);
  EXPECT_EQ(sw.ElapsedMilliseconds(), 1125);
  EXPECT_EQ(sw.ElapsedMillisecondsComponent(), 125);
}

TEST(Stopwatch, WithoutEngineUsesTheMonotonicClock) {
  ASSERT_EQ(Engine::Current(), nullptr);
  Stopwatch sw;
  sw.Start();
  const int64_t a = sw.ElapsedNanoseconds();
  const int64_t b = sw.ElapsedNanoseconds();
  EXPECT_GE(a, 0);
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace dj
