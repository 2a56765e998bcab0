// The game run in process: start-up options in place before the first frame, and a steady
// headless frame of "TestTrack" (whole game linked, null render backend, the car driving)
// that allocates nothing, counted at the malloc level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "AllocationCounter.h"
#include "Game.h"
#include "platform/render/QualitySettings.h"

namespace dj {
namespace {

TEST(FrameAllocation, ASteadyTestTrackFrameAllocatesNothing) {
  const std::string prefs =
      (std::filesystem::temp_directory_path() / ("djdrive-frames-" + std::to_string(::getpid()) + ".sqlite3")).string();
  CommandLine options;
  options.headless = true;  // null render backend, loopback audio, fixed frame time
  options.scene = "TestTrack";
  options.prefs = prefs;
  options.input = std::string(DJ_TEST_DATA) + "/Throttle.input.json";  // W held from 0.5 s to 4.5 s
  Game game(options);
  ASSERT_TRUE(game.Start());
  // Warm-up: the car starts, the first frames fill their buffers.
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(game.Frame());

  test::AllocationCounter counter(12);
  int worstFrame = -1, worst = 0;
  std::string traces;
  for (int i = 0; i < 60; ++i) {  // 2 .. 3 s: driving on the throttle
    counter.Start();
    ASSERT_TRUE(game.Frame());
    counter.Stop();
    if (counter.count() > worst) {
      worst = counter.count();
      worstFrame = 120 + i;
      traces = counter.Traces();
    }
  }
  EXPECT_EQ(worst, 0) << "frame " << worstFrame << " made " << worst << " allocations; the first ones:\n" << traces;
  game.Finish();
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(prefs + suffix, ec);
}

TEST(GameStart, AQualityLevelFromTheCommandLineIsInPlaceBeforeTheFirstFrame) {
  const std::string prefs =
      (std::filesystem::temp_directory_path() / ("djdrive-quality-" + std::to_string(::getpid()) + ".sqlite3")).string();
  for (int level : {1, 4}) {
    CommandLine options;
    options.headless = true;
    options.scene = "UIInputDemo";
    options.prefs = prefs;
    options.quality = level;
    Game game(options);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    game.Finish();
  }
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(prefs + suffix, ec);
}

}  // namespace
}  // namespace dj
