// The upgraders: levels by step and directly, the fields they drive, baselines and the
// top speed the speed upgrade buys.
#include "CustomizationFixture.h"

namespace dj::test {
namespace {

// Raises the engine, brake, handling and speed levels through the upgrade manager and reads the
// effect from the car's fields, the level getters and the stored loadout. A step upgrade adds one
// level and saves it, up to five. A WithoutSave call changes the upgrader alone until Refresh
// copies its level into the loadout. Fields are worked out from a baseline and not from their
// current value, so steps do not compound and Restore can return to the start.
TEST_F(CustomizationTest, FiveEngineUpgradesAddATwentiethOfTheTorqueEachThenStop) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  ZVK_Customizer_UpgradeManager* m = customizer->UpgradeManager();
  // Each step adds 12, which is 4 percent of the base torque of 300, so five steps reach 360.
  for (float expected : {312.f, 324.f, 336.f, 348.f, 360.f}) {
    m->UpgradeEngine();
    EXPECT_NEAR(car->maxEngineTorque, expected, 1e-3f);
  }
  EXPECT_EQ(Stored("TestCar").engineLevel, 5);
  // With the key gone, a save made by the sixth call would show up as a new record.
  Prefs::DeleteKey("TestCar");
  m->UpgradeEngine();
  EXPECT_NEAR(car->maxEngineTorque, 360, 1e-3f);
  EXPECT_EQ(m->EngineLevel(), 5);
  EXPECT_FALSE(Prefs::HasKey("TestCar")) << "a sixth upgrade saves nothing";
}

TEST_F(CustomizationTest, EachAxisAtLevelFiveScalesItsOwnField) {
  ZVK_CarControllerV4* car = Car();
  // Set before the first frames so that the upgraders take these values as their baselines;
  // Restore must bring the same numbers back.
  car->finalRatio = 3.3f;
  car->brakeTorque = 2500;
  car->tractionHelperStrength = 0.5f;
  Frames(2);
  ZVK_Customizer_UpgradeManager* m = customizer->UpgradeManager();
  // Brake and handling grow by a factor of 1.2, for example 2500 to 3000. Speed works the other
  // way: the final ratio drops from 3.3 to 3.0, a division by 1.1.
  const struct {
    const char* name;
    void (ZVK_Customizer_UpgradeManager::*up)();
    float* field;
    float atFive;
  } axes[] = {
      {"engine", &ZVK_Customizer_UpgradeManager::UpgradeEngine, &car->maxEngineTorque, 360},
      {"brake", &ZVK_Customizer_UpgradeManager::UpgradeBrake, &car->brakeTorque, 3000},
      {"handling", &ZVK_Customizer_UpgradeManager::UpgradeHandling, &car->tractionHelperStrength, 0.6f},
      {"speed", &ZVK_Customizer_UpgradeManager::UpgradeSpeed, &car->finalRatio, 3.0f},
  };
  for (const auto& a : axes) {
    SCOPED_TRACE(a.name);
    for (int i = 0; i < 5; ++i) (m->*a.up)();
    // The tolerance scales with the value, since the fields range from 0.6 to 3000.
    EXPECT_NEAR(*a.field, a.atFive, a.atFive * 1e-5f);
  }
  const ZVK_Customizer_Loadout stored = Stored("TestCar");
  // Levels stop at five, so a sum of 20 means that all four were saved at five.
  EXPECT_EQ(stored.engineLevel + stored.brakeLevel + stored.handlingLevel + stored.speedLevel, 20);
  m->Restore();
  EXPECT_FLOAT_EQ(car->maxEngineTorque, 300);
  EXPECT_FLOAT_EQ(car->brakeTorque, 2500);
  EXPECT_FLOAT_EQ(car->tractionHelperStrength, 0.5f);
  EXPECT_FLOAT_EQ(car->finalRatio, 3.3f);
  EXPECT_EQ(m->SpeedLevel(), 0);
}

TEST_F(CustomizationTest, SpeedUpgradeRaisesTheTopSpeed) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  car->TopSpeed();
  const float before = car->maxspeed;
  for (int i = 0; i < 5; ++i) customizer->UpgradeManager()->UpgradeSpeed();
  car->TopSpeed();
  // Top speed rises as the final ratio falls, and 3.3 / 3.0 gives the expected 1.1.
  EXPECT_NEAR(car->maxspeed / before, 1.1f, 0.02f) << before << " -> " << car->maxspeed;
}

TEST_F(CustomizationTest, StoredLevelAboveFiveLeavesTheUpgraderWhereItWas) {
  ZVK_Customizer_Loadout l;
  // A 7 is ignored and not cut down to five, so the brake stays at level 0 with its base torque.
  // The valid engine level in the same record must still load.
  l.brakeLevel = 7;
  l.engineLevel = 2;
  Prefs::SetString("TestCar", JsonRecord::ToJson(l));
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  EXPECT_EQ(customizer->UpgradeManager()->BrakeLevel(), 0);
  EXPECT_FLOAT_EQ(car->brakeTorque, 2000);
  EXPECT_EQ(customizer->UpgradeManager()->EngineLevel(), 2);
}

TEST_F(CustomizationTest, DirectLevelsBelowFiveApplyWithoutTouchingTheLoadout) {
  ZVK_CarControllerV4* car = Car();
  car->tractionHelperStrength = 0.5f;
  Frames(2);
  ZVK_Customizer_UpgradeManager* m = customizer->UpgradeManager();
  Prefs::DeleteKey("TestCar");
  // The direct call accepts only levels below five, so this one changes nothing. Level 4 then
  // gives 0.5 × (1 + 4 × 0.04) = 0.58.
  m->UpgradeHandlingWithoutSave(5);
  EXPECT_EQ(m->HandlingLevel(), 0);
  EXPECT_FLOAT_EQ(car->tractionHelperStrength, 0.5f);
  m->UpgradeHandlingWithoutSave(4);
  EXPECT_EQ(m->HandlingLevel(), 4);
  EXPECT_NEAR(car->tractionHelperStrength, 0.58f, 1e-5f);
  EXPECT_EQ(customizer->GetLoadout().handlingLevel, 0);
  EXPECT_FALSE(Prefs::HasKey("TestCar"));
  customizer->Refresh(m);
  EXPECT_EQ(customizer->GetLoadout().handlingLevel, 4);
}

TEST_F(CustomizationTest, UpgradersAreMadeOnDemandAndAnEditorBaselineWins) {
  ZVK_CarControllerV4* car = Car();
  Frames(1);
  ZVK_Customizer_UpgradeManager* m = customizer->UpgradeManager();
  ZVK_Customizer_Engine* engine = m->Engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->gameObject()->name(), "Engine");
  EXPECT_EQ(engine->transform().parent(), &m->transform());
  EXPECT_EQ(m->Engine(), engine) << "made once";
  // The edited baseline replaces the car's own torque: one step gives 400 × 1.04 = 416, where a
  // base of 300 would give 312.
  engine->defEngine = 400;
  m->UpgradeEngine();
  EXPECT_NEAR(car->maxEngineTorque, 416, 1e-3f);
}

}  // namespace
}  // namespace dj::test
