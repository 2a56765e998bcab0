// QualityManager: which quality buttons a device class may use, and the quality switch.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/QualityManager.h"
#include "platform/data/SceneFile.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace dj::test {
namespace {

// Runs the quality scene against a table of device profiles and checks which buttons the manager
// leaves usable, then presses two scene buttons to check the switch itself. The profile has to be
// set before the first tick, when the manager decides about the buttons. Both the device profile
// and the quality level are shared by the process, so the tests put them back for whatever runs
// next.
struct DeviceCase {
  const char* name;
  DeviceProfile profile;
  bool high, ultra;
};

// GoogleTest finds this by the argument's type and prints the case name on failure instead of the
// raw bytes of the struct.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

// The limits are inclusive, and a profile must reach all three: 5000, 2000 and 6 for Ultra, 3000,
// 1000 and 4 for High. The weakest value decides, so 8192 with 8 processors but only 999 of
// graphics memory gets neither.
const DeviceCase kDevices[] = {
    {"HighEnd", DeviceProfile::HighEnd(), true, true},
    {"MidRange", DeviceProfile::MidRange(), true, false},
    {"LowEnd", DeviceProfile::LowEnd(), false, false},
    // 6 GB and 2 GB of graphics memory but only 4 processors: mid range.
    {"FewProcessors", {6144, 2048, 4, "", ""}, true, false},
    {"JustUnderMidRangeMemory", {2999, 2048, 8, "", ""}, false, false},
    {"AtTheHighEndLimits", {5000, 2000, 6, "", ""}, true, true},
    {"AtTheMidRangeLimits", {3000, 1000, 4, "", ""}, true, false},
    {"LowGraphicsMemory", {8192, 999, 8, "", ""}, false, false},
};

class QualityManagerTest : public FlowTest, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  void TearDown() override {
    DeviceInfo::ClearProfile();
    FlowTest::TearDown();
  }
};

TEST_P(QualityManagerTest, OffersTheLevelsTheDeviceCanHandle) {
  const DeviceCase& c = GetParam();
  DeviceInfo::SetProfile(c.profile);
  ASSERT_TRUE(engine.LoadSceneNow("FlowQuality"));
  // Every button starts disabled, so each one the manager allows shows.
  for (const char* b : {"Low", "Normal", "High", "Ultra"}) Get<Button>(b)->interactable = false;
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(Get<Button>("Low")->interactable);
  EXPECT_TRUE(Get<Button>("Normal")->interactable);
  EXPECT_EQ(Get<Button>("High")->interactable, c.high);
  EXPECT_EQ(Get<Button>("Ultra")->interactable, c.ultra);
  EXPECT_EQ(QualityManager::IsDeviceHighEnd(), c.ultra);
}

// The case names become part of the test names, so they must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Flow, QualityManagerTest, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

class QualitySwitchTest : public FlowTest {
 protected:
  void TearDown() override {
    DeviceInfo::ClearProfile();
    FlowTest::TearDown();
  }
};

TEST_F(QualitySwitchTest, QualityButtonSetsTheLevelAndLogsItsName) {
  DeviceInfo::SetProfile(DeviceProfile::HighEnd());
  ASSERT_TRUE(engine.LoadSceneNow("FlowQuality"));
  engine.Tick(1.0 / 60);
  // The level outlives the scene, so it is remembered here and restored at the end.
  const int before = QualitySettings::GetQualityLevel();
  Get<Button>("Ultra")->Press();  // bound in the scene: SetQuality(5)
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Quality set to: " + QualitySettings::names()[5]));
  Get<Button>("High")->Press();  // SetQuality(3)
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_TRUE(log.Has(Log::Level::Info, "Quality set to: " + QualitySettings::names()[3]));
  QualitySettings::SetQualityLevel(before);
}

}  // namespace
}  // namespace dj::test
