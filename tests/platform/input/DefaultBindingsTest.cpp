// The game's default bindings file: every action of the table, driven by its keys.
#include "InputFixture.h"
#include "platform/input/actions/InputActionAsset.h"

namespace dj::test {
namespace {

class DefaultBindings : public InputFixture {};

TEST_F(DefaultBindings, LoadsCleanlyWithEveryActionOfItsMap) {
  LogCapture log;
  auto r = InputActionAsset::Load(std::string(DJ_SOURCE_ASSETS) + "/input/ZVK_InputActions.json");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  auto& set = *r;
  EXPECT_EQ(set->name(), "ZVK_InputActions");
  const char* vehicle[] = {"Throttle", "Brake", "Steering", "Handbrake", "Start/Stop Engine", "Low Beam Lights",
                           "High Beam Lights", "Interior Lights", "Indicator Right", "Indicator Left",
                           "Indicator Hazard", "Gear Shift Up", "Gear Shift Down", "NOS", "Trailer Detach",
                           "N Gear", "1stGear", "2ndGear", "3rdGear", "4thGear", "5thGear", "6thGear", "RGear",
                           "Clutch"};
  for (const char* a : vehicle) EXPECT_NE(set->FindAction(std::string("Vehicle/") + a), nullptr) << a;
  for (const char* a : {"Orbit", "Change Camera", "Look Back", "Zoom"})
    EXPECT_NE(set->FindAction(std::string("Camera/") + a), nullptr) << a;
  for (const char* a : {"Slow Motion", "Record", "Replay"})
    EXPECT_NE(set->FindAction(std::string("Optional/") + a), nullptr) << a;
  EXPECT_EQ(set->FindAction("N Gear")->kind(), InputAction::Kind::PressAndHold);
  EXPECT_EQ(set->FindAction("Orbit")->kind(), InputAction::Kind::Vector2);
}

TEST_F(DefaultBindings, KeyboardColumnDrivesEachAction) {
  auto r = InputActionAsset::Load(std::string(DJ_SOURCE_ASSETS) + "/input/ZVK_InputActions.json");
  ASSERT_TRUE(r.ok());
  auto& set = *r;
  set->Enable();
  struct Case { const char* key; const char* action; float value; };
  const Case cases[] = {
      {"W", "Throttle", 1},        {"Up", "Throttle", 1},          {"S", "Brake", 1},
      {"Down", "Brake", 1},        {"A", "Steering", -1},          {"Right", "Steering", 1},
      {"Space", "Handbrake", 1},   {"I", "Start/Stop Engine", 1},  {"L", "Low Beam Lights", 1},
      {"K", "High Beam Lights", 1}, {"M", "Interior Lights", 1},   {"E", "Indicator Right", 1},
      {"Q", "Indicator Left", 1},  {"Z", "Indicator Hazard", 1},   {"Left Shift", "Gear Shift Up", 1},
      {"Right Shift", "Gear Shift Up", 1}, {"Left Ctrl", "Gear Shift Down", 1}, {"F", "NOS", 1},
      {"T", "Trailer Detach", 1},  {"N", "N Gear", 1},             {"C", "Change Camera", 1},
      {"B", "Look Back", 1},       {"G", "Slow Motion", 1},        {"R", "Record", 1},
      {"P", "Replay", 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(InputInjector::Key(c.key, true)) << c.key;
    Frame();
    EXPECT_FLOAT_EQ(set->FindAction(c.action)->ReadValue(), c.value) << c.key << " -> " << c.action;
    InputInjector::Key(c.key, false);
    Frame();
    EXPECT_EQ(set->FindAction(c.action)->ReadValue(), 0.0f) << c.key << " released";
  }
}

TEST_F(DefaultBindings, LoadNamedFindsTheAssetsFolder) {
  auto r = InputActionAsset::LoadNamed("ZVK_InputActions");
  ASSERT_TRUE(r.ok()) << r.error();
  auto missing = InputActionAsset::LoadNamed("NoSuchActions");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("NoSuchActions.json"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace dj::test
