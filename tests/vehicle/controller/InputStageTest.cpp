// The input stage: where inputs come from, the pedal mappings, parked and externally
// controlled vehicles, the fuel and shift cuts, the nitrous gate and steering rate.
#include "../VehicleFixture.h"

namespace dj::test {

namespace {
// The fields are written between HoldLifecycle and ReleaseLifecycle, so they are in place before
// the vehicle starts. Steering sensitivity is off because it limits how fast steerInput may move;
// with it on, a single Inputs() call would not reach the record's steer value.
ZVK_CarControllerV4* Bare(Engine& engine, bool overrideBehavior = true) {
  engine.HoldLifecycle();
  SceneObject* o = engine.activeScene().CreateObject("Bare");
  auto* c = o->AddComponent<ZVK_CarControllerV4>();
  c->overrideBehavior = overrideBehavior;
  c->useSteeringSensitivity = false;
  engine.ReleaseLifecycle();
  return c;
}
}  // namespace

using InputStage = VehicleFixture;

TEST_F(InputStage, ReadsTheSharedRecordUnlessOverridden) {
  auto* c = Bare(engine);
  Input().throttleInput = 0.6f;
  Input().steerInput = -0.4f;
  Input().handbrakeInput = 0.3f;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.6f);
  EXPECT_FLOAT_EQ(c->steerInput, -0.4f);
  EXPECT_FLOAT_EQ(c->handbrakeInput, 0.3f);
  ZVK_Inputs own;
  // Just the throttle is set, and to a value that differs from the shared 0.6, so the check can
  // tell the two sources apart.
  own.throttleInput = 0.2f;
  c->OverrideInputs(own);
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.2f);
  c->DisableOverrideInputs();
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.6f);
}

TEST_F(InputStage, ParkedVehicleHoldsTheHandbrake) {
  auto* c = Bare(engine);
  c->canControl = false;
  Input().throttleInput = 1;
  Input().brakeInput = 1;
  Input().steerInput = 1;
  Input().boostInput = 1;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
  EXPECT_FLOAT_EQ(c->brakeInput, 0);
  EXPECT_FLOAT_EQ(c->steerInput, 0);
  EXPECT_FLOAT_EQ(c->boostInput, 0);
  EXPECT_FLOAT_EQ(c->handbrakeInput, 1);
}

TEST_F(InputStage, ExternalControllerKeepsItsValuesButTheCutsApply) {
  auto* c = Bare(engine);
  c->SetExternalControl(true);
  Input().throttleInput = 0.1f;
  // 1.7 and -3 lie outside the input ranges on purpose: Inputs() clamps them to 1 and -1 even
  // though it takes nothing from the record, whose 0.1 must not show up.
  c->throttleInput = 1.7f;
  c->steerInput = -3;
  c->brakeInput = 0.4f;
  c->boostInput = 1;  // nitrous is off on this vehicle
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 1);
  EXPECT_FLOAT_EQ(c->steerInput, -1);
  EXPECT_FLOAT_EQ(c->brakeInput, 0.4f);
  EXPECT_FLOAT_EQ(c->boostInput, 0);
  c->changingGear = true;
  c->throttleInput = 0.8f;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0) << "a shift holds the throttle";
  c->changingGear = false;
  // An empty fuel input does two things in the same call: it zeroes the throttle and clears
  // engineRunning.
  c->fuelInput = 0;
  c->throttleInput = 0.8f;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
  EXPECT_FALSE(c->engineRunning);
}

TEST_F(InputStage, AutomaticMappingSwapsPedalsWhenNotDrivingForward) {
  auto* c = Bare(engine);
  Input().throttleInput = 0.8f;
  Input().brakeInput = 0.3f;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.8f);
  EXPECT_FLOAT_EQ(c->brakeInput, 0.3f);
  // In reverse the pedals trade places: the throttle takes the brake pedal's 0.3 and the brake
  // takes the gas pedal's 0.8.
  c->direction = -1;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.3f);
  EXPECT_FLOAT_EQ(c->brakeInput, 0.8f);
  // Manual and semi-automatic gearboxes map the pedals as they are.
  c->semiAutomaticGear = true;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0.8f);
  EXPECT_FLOAT_EQ(c->brakeInput, 0.3f);
  // The rev limiter cuts the brake of the automatic mapping too.
  c->semiAutomaticGear = false;
  c->direction = 1;
  c->cutGas = true;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
  EXPECT_FLOAT_EQ(c->brakeInput, 0);
}

TEST_F(InputStage, NitrousPassesOnlyWithGasAndCharge) {
  auto* c = Bare(engine);
  c->useNOS = true;
  Input().boostInput = 1;
  // Both limits are inclusive. Throttle 0.75 with charge 5 passes, while 0.74 with a full 100, or
  // full throttle with 4.9, gives no boost.
  struct Case {
    float throttle, nos, expected;
  } cases[] = {{1, 100, 1}, {0.74f, 100, 0}, {0.75f, 5, 1}, {1, 4.9f, 0}};
  for (const Case& k : cases) {
    Input().throttleInput = k.throttle;
    c->NoS = k.nos;
    c->Inputs();
    EXPECT_FLOAT_EQ(c->boostInput, k.expected) << "throttle " << k.throttle << " NoS " << k.nos;
  }
}

TEST_F(InputStage, ManualClutchFollowsTheRecordOrNeutral) {
  auto* c = Bare(engine);
  c->automaticClutch = false;
  Input().clutchInput = 0.4f;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->clutchInput, 0.4f);
  // Neutral overrides the record: the clutch goes to 1 although the pedal still reads 0.4.
  c->NGear = true;
  c->Inputs();
  EXPECT_FLOAT_EQ(c->clutchInput, 1);
}

TEST_F(InputStage, SteeringSensitivityLimitsTheRate) {
  auto* c = Bare(engine);
  c->useSteeringSensitivity = true;
  // The limiter is off so that the rate is the one thing shaping the input. At 5 per second a 0.1
  // s tick adds 0.5, so the first tick gives 0.5 and the second reaches the target of 1.
  c->useSteeringLimiter = false;
  Input().steerInput = 1;
  // At rest steerAngle equals orgSteerAngle: lerp(10, 5, 1) = 5 per second.
  engine.Tick(0.1);
  EXPECT_NEAR(c->steerInput, 0.5f, 1e-4f);
  engine.Tick(0.1);
  EXPECT_NEAR(c->steerInput, 1.0f, 1e-4f);
}

}  // namespace dj::test
