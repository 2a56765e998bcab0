// Engine and drivetrain: top speed and gear speeds, the torque curve, the engine-speed
// model and its clamps, the rev limiter, fuel, heat and nitrous rates.
#include "../VehicleFixture.h"

namespace dj::test {

namespace {
/// A controller without wheels or body that steps on its own; the engine is driven by
/// whatever the test writes (external control, no automatic clutch).
ZVK_CarControllerV4* Engine_(Engine& engine) {
  engine.HoldLifecycle();
  SceneObject* o = engine.activeScene().CreateObject("Engine");
  auto* c = o->AddComponent<ZVK_CarControllerV4>();
  c->overrideBehavior = true;
  c->externalController = true;
  c->automaticClutch = false;
  c->automaticGear = false;
  c->InitGears();
  engine.ReleaseLifecycle();
  return c;
}
}  // namespace

using Drivetrain = VehicleFixture;

TEST_F(Drivetrain, TopSpeedAndGearSpeedsFollowTheWheelRadius) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr) << Errors();
  Frames(2);
  // r × 2π × 7000 / (0.85 × 3.23) × 0.06 for r = 0.35 m.
  EXPECT_NEAR(car->maxspeed, 336.4f, 0.1f);
  EXPECT_EQ(car->gears[0].maxSpeed, 65);   // 0.85 × 336.4 / 4.35, truncated
  EXPECT_EQ(car->gears[5].maxSpeed, 336);
  EXPECT_EQ(car->gears[0].targetSpeedForNextGear, 30) << "authored up-shift speeds are kept";
}

TEST_F(Drivetrain, TorqueCurveRebuildsWhenAParameterChanges) {
  auto* c = Engine_(engine);
  c->maxEngineTorque = 400;
  Frames(1);
  EXPECT_FLOAT_EQ(c->engineTorqueCurve.Evaluate(800), 200);
  EXPECT_FLOAT_EQ(c->engineTorqueCurve.Evaluate(5500), 400);
  EXPECT_NEAR(c->engineTorqueCurve.Evaluate(7000), 266.67f, 0.01f);
  EXPECT_FLOAT_EQ(c->oldEngineTorque, 400);
  // Without automatic generation the curve stays as authored.
  c->autoGenerateEngineRPMCurve = false;
  c->maxEngineTorque = 100;
  Frames(1);
  EXPECT_FLOAT_EQ(c->engineTorqueCurve.Evaluate(5500), 400);
}

TEST_F(Drivetrain, OpenClutchRevsFreelyToTheLimit) {
  auto* c = Engine_(engine);
  c->useRevLimiter = false;
  c->clutchInput = 1;
  c->throttleInput = 1;
  // The smoother starts from rest every step, so the engine answers with a lag of
  // about half a second.
  Seconds(1);
  EXPECT_GT(c->engineRPM, 5000);
  EXPECT_LT(c->engineRPM, 6900);
  Seconds(5);
  EXPECT_NEAR(c->engineRPM, c->maxEngineRPM, 1);
  // Throttle off: back to idle while slow.
  c->throttleInput = 0;
  Seconds(6);
  EXPECT_NEAR(c->engineRPM, c->minEngineRPM, 1);
}

TEST_F(Drivetrain, RawEngineSpeedStaysWithinItsRange) {
  auto* c = Engine_(engine);
  c->clutchInput = 1;
  c->throttleInput = 1;
  c->engineRPMRaw = 20000;
  c->EngineStep();
  EXPECT_FLOAT_EQ(c->engineRPMRaw, c->maxEngineRPM + 500);
  c->fuelInput = 0;
  c->engineRPMRaw = -300;
  c->EngineStep();
  EXPECT_FLOAT_EQ(c->engineRPMRaw, 0);
  // An imposed engine speed is left alone by the engine step.
  c->OverrideRPM(4321);
  c->EngineStep();
  EXPECT_FLOAT_EQ(c->engineRPM, 4321);
  EXPECT_FLOAT_EQ(c->engineRPMRaw, 4321);
}

TEST_F(Drivetrain, RevLimiterCutsAt98Point5Percent) {
  auto* c = Engine_(engine);
  struct Case {
    float rpm;
    bool cut;
  } cases[] = {{6894.9f, false}, {6895, true}, {7200, true}, {3000, false}};
  for (const Case& k : cases) {
    c->OverrideRPM(k.rpm);
    Frames(1);
    EXPECT_EQ(c->cutGas, k.cut) << k.rpm;
  }
  // While cut, the input stage holds the throttle at 0.
  c->OverrideRPM(6990);
  c->throttleInput = 1;
  Frames(1);
  c->throttleInput = 1;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
}

TEST_F(Drivetrain, FuelBurnsByEngineSpeedAndStopsTheEngineWhenEmpty) {
  auto* c = Engine_(engine);
  c->useFuelConsumption = true;
  c->OverrideRPM(5000);
  Seconds(1);
  EXPECT_NEAR(c->fuelTank, 62 - 0.05f, 1e-3f);
  c->fuelTank = 0.0001f;
  Frames(2);
  EXPECT_FLOAT_EQ(c->fuelTank, 0);
  EXPECT_FLOAT_EQ(c->fuelInput, 0);
  EXPECT_FALSE(c->engineRunning);
  c->throttleInput = 1;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
}

TEST_F(Drivetrain, HeatSettlesAtTheCoolingThresholdAndStaysInRange) {
  auto* c = Engine_(engine);
  c->useEngineHeat = true;
  c->OverrideRPM(7000);
  Seconds(200);
  EXPECT_NEAR(c->engineHeat, c->engineCoolingWaterThreshold, 0.1f);
  c->engineHeat = 200;
  Frames(1);
  EXPECT_LE(c->engineHeat, 120);
  c->OverrideRPM(0);
  c->engineHeat = 16;
  Seconds(20);
  EXPECT_FLOAT_EQ(c->engineHeat, 15);
}

TEST_F(Drivetrain, NitrousEmptiesAndRefillsAtItsRates) {
  auto* c = Engine_(engine);
  c->useNOS = true;
  c->useRevLimiter = false;
  c->OverrideRPM(4000);
  c->throttleInput = 1;
  c->boostInput = 1;
  Seconds(1);
  EXPECT_NEAR(c->NoS, 75, 0.6f);
  EXPECT_NE(c->transform().Find("All Audio Sources/NOS Sound AudioSource"), nullptr);
  c->boostInput = 0;
  const float afterBoost = c->NoS;
  Seconds(2.9f);
  EXPECT_FLOAT_EQ(c->NoS, afterBoost) << "no refill for 3 s after boosting";
  Seconds(1.1f);
  EXPECT_NEAR(c->NoS, afterBoost + 25 / 1.5f, 0.8f);
}

TEST_F(Drivetrain, TurboBoostRisesWithThrottleAndMakesItsSound) {
  auto* c = Engine_(engine);
  c->useTurbo = true;
  c->useRevLimiter = false;
  c->OverrideRPM(7000);
  c->throttleInput = 1;
  Seconds(2);
  EXPECT_NEAR(c->turboBoost, 30, 0.1f);
  ASSERT_NE(c->turboSound.get(), nullptr);
  EXPECT_EQ(c->turboSound->gameObject()->name(), "Turbo Sound AudioSource");
  c->throttleInput = 0;
  c->OverrideRPM(1000);
  Seconds(2);
  EXPECT_LT(c->turboBoost, 0.1f);
}

}  // namespace dj::test
