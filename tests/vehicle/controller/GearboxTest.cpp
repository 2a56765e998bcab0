// Gearbox and clutch: the gear rebuild and its message, manual shift operations, neutral,
// the automatic clutch at launch and during shifts.
#include "../VehicleFixture.h"

#include <algorithm>

namespace dj::test {

namespace {
ZVK_CarControllerV4* Box(Engine& engine) {
  engine.HoldLifecycle();
  SceneObject* o = engine.activeScene().CreateObject("Gearbox");
  auto* c = o->AddComponent<ZVK_CarControllerV4>();
  c->overrideBehavior = true;
  c->automaticGear = false;
  engine.ReleaseLifecycle();
  return c;
}
}  // namespace

using Gearbox = VehicleFixture;

TEST_F(Gearbox, MissingGearsAreRebuiltWithAMessage) {
  auto* c = Box(engine);
  ASSERT_TRUE(c->gears.empty());
  Frames(1);
  EXPECT_TRUE(log.Contains("Gear can not be 0! Recreating gears..."));
  ASSERT_EQ(c->gears.size(), 6u);
  const int targets[] = {30, 60, 90, 120, 150, 180};
  const float ratios[] = {4.35f, 2.5f, 1.66f, 1.23f, 1, 0.85f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c->gears[i].targetSpeedForNextGear, targets[i]) << i;
    EXPECT_FLOAT_EQ(c->gears[i].maxRatio, ratios[i]) << i;
    EXPECT_EQ(c->gears[i].maxSpeed, 40 * (i + 1)) << i;
  }
  log.Clear();
  Frames(1);
  EXPECT_FALSE(log.Contains("Gear can not be 0!"));

  // With no gear count the rebuild repeats every step, without crashing.
  c->totalGears = 0;
  c->gears.clear();
  Frames(3);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const Log::Line& l) { return l.message == "Gear can not be 0! Recreating gears..."; }),
            3);
}

TEST_F(Gearbox, BuiltInRatioTables) {
  EXPECT_EQ(ZVK_CarControllerV4::GearRatios(1), std::vector<float>({1}));
  EXPECT_EQ(ZVK_CarControllerV4::GearRatios(4), std::vector<float>({2.86f, 1.62f, 1, 0.72f}));
  EXPECT_EQ(ZVK_CarControllerV4::GearRatios(8).size(), 8u);
  EXPECT_TRUE(ZVK_CarControllerV4::GearRatios(9).empty());
  auto* c = Box(engine);
  c->totalGears = 9;
  c->InitGears();
  ASSERT_EQ(c->gears.size(), 9u);
  EXPECT_FLOAT_EQ(c->gears[8].maxRatio, 0) << "no table above 8 gears";
}

TEST_F(Gearbox, ShiftsTakeTheDelayAndHoldTheThrottle) {
  auto* c = Box(engine);
  c->InitGears();
  c->gearShiftingDelay = 0.3f;
  c->GearShiftUp();
  EXPECT_TRUE(c->changingGear);
  EXPECT_EQ(c->currentGear, 0);
  Input().throttleInput = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
  c->GearShiftUp();  // ignored while shifting
  Seconds(0.32f);
  EXPECT_FALSE(c->changingGear);
  EXPECT_EQ(c->currentGear, 1);
  EXPECT_EQ(c->direction, 1);
}

TEST_F(Gearbox, ShiftOperationsAroundReverse) {
  auto* c = Box(engine);
  c->InitGears();
  c->gearShiftingDelay = 0.1f;
  // Down from first gear is reverse.
  c->GearShiftDown();
  Seconds(0.2f);
  EXPECT_EQ(c->currentGear, 0);
  EXPECT_EQ(c->direction, -1);
  // GearShiftTo(0) in reverse does nothing: gear 0 is already current.
  c->GearShiftTo(0);
  EXPECT_FALSE(c->changingGear);
  // Up from reverse is first gear forwards.
  c->GearShiftUp();
  Seconds(0.2f);
  EXPECT_EQ(c->currentGear, 0);
  EXPECT_EQ(c->direction, 1);
  // Requests outside -1..5 are ignored.
  c->GearShiftTo(6);
  c->GearShiftTo(-2);
  EXPECT_FALSE(c->changingGear);
  c->GearShiftTo(4);
  Seconds(0.2f);
  EXPECT_EQ(c->currentGear, 4);
  // Up from the top gear does nothing.
  c->GearShiftTo(5);
  Seconds(0.2f);
  c->GearShiftUp();
  EXPECT_FALSE(c->changingGear);
}

TEST_F(Gearbox, NeutralDuringAShiftLeavesNoDrive) {
  auto* c = Box(engine);
  c->InitGears();
  c->gearShiftingDelay = 0.1f;
  c->GearShiftUp();
  c->NGear = true;
  Seconds(0.2f);
  EXPECT_EQ(c->currentGear, 1);
  EXPECT_EQ(c->direction, 0);
}

TEST_F(Gearbox, TelemetryLogsShifts) {
  auto* c = Box(engine);
  c->InitGears();
  ZVK_Settings::Instance()->useTelemetry = true;
  c->GearShiftDown();
  EXPECT_TRUE(log.Contains("Shifted to: -1"));
}

TEST_F(Gearbox, AutomaticClutchOpensAtLaunchShiftsAndHandbrake) {
  auto* c = Box(engine);
  c->InitGears();
  c->externalController = true;  // the test writes the pedals
  // First gear, not launched: stays open (target 1 / speed, huge at standstill).
  c->throttleInput = 1;
  c->launched = 0;
  c->clutchInput = 0;
  c->AutomaticClutch();
  EXPECT_FLOAT_EQ(c->clutchInput, 1);
  // Launched, wheels still: lerp(1, clutchInertia, throttle) = the inertia.
  c->launched = 1;
  for (int i = 0; i < 200; ++i) c->AutomaticClutch();
  EXPECT_NEAR(c->clutchInput, c->clutchInertia, 1e-3f);
  // Higher gears: closed, except while shifting.
  c->currentGear = 2;
  for (int i = 0; i < 200; ++i) c->AutomaticClutch();
  EXPECT_NEAR(c->clutchInput, 0, 1e-3f);
  c->changingGear = true;
  for (int i = 0; i < 200; ++i) c->AutomaticClutch();
  EXPECT_NEAR(c->clutchInput, 1, 1e-3f);
  c->changingGear = false;
  for (int i = 0; i < 200; ++i) c->AutomaticClutch();
  c->handbrakeInput = 0.1f;
  c->AutomaticClutch();
  EXPECT_FLOAT_EQ(c->clutchInput, 1) << "handbrake opens the clutch";
  c->handbrakeInput = 0;
  c->NGear = true;
  c->AutomaticClutch();
  EXPECT_FLOAT_EQ(c->clutchInput, 1);
}

}  // namespace dj::test
