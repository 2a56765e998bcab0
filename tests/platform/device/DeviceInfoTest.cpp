// Device figures: detection parsing, the graphics memory sources and simulated profiles.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace dj {
namespace {

class DeviceInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { DeviceInfo::ClearProfile(); }
};

TEST_F(DeviceInfoTest, MemTotalParsing) {
  struct Case {
    const char* text;
    int mb;
  };
  const Case cases[] = {
      {"MemTotal:       24680648 kB\nMemFree:        23737336 kB\n", 24102},
      {"MemFree:  100 kB\nMemTotal: 4194304 kB\n", 4096},
      {"MemTotal: 2097152\n", 2048},
      {"MemTotal: lots kB\n", 0},
      {"MemTotal: -5 kB\n", 0},
      {"MemTotal: 1024 MB\n", 0},
      {"MemFree: 100 kB\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceInfo::ParseMemTotalMB(c.text), c.mb) << c.text;
}

TEST_F(DeviceInfoTest, GraphicsMemoryEstimateIsAQuarterOfSystemMemoryWithinBounds) {
  EXPECT_EQ(DeviceInfo::EstimateGraphicsMemory(24102), 1024);
  EXPECT_EQ(DeviceInfo::EstimateGraphicsMemory(3000), 750);
  EXPECT_EQ(DeviceInfo::EstimateGraphicsMemory(512), 256);
  EXPECT_EQ(DeviceInfo::EstimateGraphicsMemory(0), 256);
}

TEST_F(DeviceInfoTest, DetectedFiguresAreSane) {
  EXPECT_GT(DeviceInfo::systemMemorySize(), 0);
  EXPECT_EQ(DeviceInfo::processorCount(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_GT(DeviceInfo::graphicsMemorySize(), 0);
  EXPECT_FALSE(DeviceInfo::deviceModel().empty());
  EXPECT_FALSE(DeviceInfo::deviceName().empty());
}

TEST_F(DeviceInfoTest, DriverReportReplacesEstimateAndBadReportsAreIgnored) {
  DeviceInfo::SetGraphicsMemoryFromDriver(3072);
  EXPECT_EQ(DeviceInfo::graphicsMemorySize(), 3072);
  EXPECT_EQ(DeviceInfo::graphicsMemorySource(), DeviceInfo::GraphicsMemorySource::Driver);
  Log::SetEcho(false);
  LogCapture log;
  DeviceInfo::SetGraphicsMemoryFromDriver(0);
  DeviceInfo::SetGraphicsMemoryFromDriver(-1);
  Log::SetEcho(true);
  EXPECT_EQ(log.Count(Log::Level::Warning), 2);
  EXPECT_EQ(DeviceInfo::graphicsMemorySize(), 3072);
}

TEST_F(DeviceInfoTest, ProfileSimulatesEachDeviceClassUntilCleared) {
  const int detectedMemory = DeviceInfo::systemMemorySize();
  // The settings screen's classes: high end needs 5000/2000/6, mid range 3000/1000/4.
  auto highEnd = [] {
    return DeviceInfo::systemMemorySize() >= 5000 && DeviceInfo::graphicsMemorySize() >= 2000 &&
           DeviceInfo::processorCount() >= 6;
  };
  auto midRange = [] {
    return DeviceInfo::systemMemorySize() >= 3000 && DeviceInfo::graphicsMemorySize() >= 1000 &&
           DeviceInfo::processorCount() >= 4;
  };
  struct Case {
    DeviceProfile profile;
    bool high, mid;
  };
  const Case cases[] = {{DeviceProfile::HighEnd(), true, true},
                        {DeviceProfile::MidRange(), false, true},
                        {DeviceProfile::LowEnd(), false, false},
                        {{6144, 2048, 4, "m", "n"}, false, true},
                        {{2999, 4096, 16, "m", "n"}, false, false}};
  for (const Case& c : cases) {
    DeviceInfo::SetProfile(c.profile);
    EXPECT_EQ(DeviceInfo::systemMemorySize(), c.profile.systemMemoryMB);
    EXPECT_EQ(DeviceInfo::graphicsMemorySize(), c.profile.graphicsMemoryMB);
    EXPECT_EQ(DeviceInfo::processorCount(), c.profile.processorCount);
    EXPECT_EQ(DeviceInfo::graphicsMemorySource(), DeviceInfo::GraphicsMemorySource::Profile);
    EXPECT_EQ(highEnd(), c.high) << c.profile.deviceName;
    EXPECT_EQ(midRange(), c.mid) << c.profile.deviceName;
  }
  DeviceInfo::SetGraphicsMemoryFromDriver(8192);  // a profile also wins over the driver
  EXPECT_EQ(DeviceInfo::graphicsMemorySize(), cases[4].profile.graphicsMemoryMB);
  DeviceInfo::ClearProfile();
  EXPECT_EQ(DeviceInfo::systemMemorySize(), detectedMemory);
}

}  // namespace
}  // namespace dj
