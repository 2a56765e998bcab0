// Steering by speed, the steering limiter and counter-steering, the ESP slip check and
// the angular-drag helper.
#include "../VehicleFixture.h"

namespace dj::test {

namespace {
/// A controller with four wheel components (no physics wheels) whose slips the test
/// writes directly.
struct Rig {
  ZVK_CarControllerV4* car = nullptr;
  ZVK_WheelCollider* fl = nullptr;
  ZVK_WheelCollider* fr = nullptr;
  ZVK_WheelCollider* rl = nullptr;
  ZVK_WheelCollider* rr = nullptr;
  void SetSlips(float s) {
    // Giving the four wheels the same slip means the limiter sees exactly the number in the test
    // table, however it combines them.
    for (auto* w : {fl, fr, rl, rr}) w->wheelSlipAmountSideways = s;
  }
};

Rig MakeRig(Engine& engine) {
  Rig rig;
  engine.HoldLifecycle();
  SceneObject* o = engine.activeScene().CreateObject("Rig");
  rig.car = o->AddComponent<ZVK_CarControllerV4>();
  rig.car->overrideBehavior = true;
  // Each wheel sits on its own child object of the car. The references are filled in before the
  // lifecycle is released, so the controller starts with its four wheels known.
  auto wheel = [&](const char* name) {
    SceneObject* w = engine.activeScene().CreateObject(name, &o->transform());
    return w->AddComponent<ZVK_WheelCollider>();
  };
  rig.fl = wheel("FL");
  rig.fr = wheel("FR");
  rig.rl = wheel("RL");
  rig.rr = wheel("RR");
  rig.car->FrontLeftWheelCollider = rig.fl;
  rig.car->FrontRightWheelCollider = rig.fr;
  rig.car->RearLeftWheelCollider = rig.rl;
  rig.car->RearRightWheelCollider = rig.rr;
  engine.ReleaseLifecycle();
  return rig;
}
}  // namespace

using Steering = VehicleFixture;

TEST_F(Steering, AngleFollowsSpeedByType) {
  Rig rig = MakeRig(engine);
  ZVK_CarControllerV4& c = *rig.car;
  // The curve falls to 7 at 200 and stays there beyond it. Simple runs in a straight line from 40
  // at rest to 5 at 120 and then holds: at 60 it is halfway, 40 - 35 * 0.5 = 22.5. Constant
  // ignores speed.
  struct Case {
    ZVK_CarControllerV4::SteeringType type;
    float speed, angle;
  } cases[] = {
      {ZVK_CarControllerV4::SteeringType::Curve, 0, 40},
      {ZVK_CarControllerV4::SteeringType::Curve, 120, 10},
      {ZVK_CarControllerV4::SteeringType::Curve, 200, 7},
      {ZVK_CarControllerV4::SteeringType::Curve, 260, 7},
      {ZVK_CarControllerV4::SteeringType::Simple, 0, 40},
      {ZVK_CarControllerV4::SteeringType::Simple, 60, 22.5f},
      {ZVK_CarControllerV4::SteeringType::Simple, 120, 5},
      {ZVK_CarControllerV4::SteeringType::Simple, 180, 5},
      {ZVK_CarControllerV4::SteeringType::Constant, 150, 40},
  };
  for (const Case& k : cases) {
    c.steeringType = k.type;
    c.speed = k.speed;
    c.SetSteeringAngle();
    EXPECT_NEAR(c.steerAngle, k.angle, 1e-4f) << EnumName(k.type) << " at " << k.speed;
  }
}

TEST_F(Steering, LimiterNarrowsAndThenForcesTheInput) {
  Rig rig = MakeRig(engine);
  ZVK_CarControllerV4& c = *rig.car;
  // Counter-steering also feeds the steer input, so it is off here and the expected values are the
  // limiter's alone.
  c.useCounterSteering = false;
  // The room left for steering is 1 - |slip|. At slip 0.3 the input is held within -0.7 to 0.7, so
  // 1 becomes 0.7 and 0.5 passes unchanged. Past a slip of 1 no room is left and the input is
  // forced in the direction of the slip by the excess: -1.2 gives -0.2 whichever way the driver
  // steers. Slip 3 would give 2 and is clamped to 1.
  struct Case {
    float slip, input, expected;
  } cases[] = {
      {0.3f, 1, 0.7f},  {0.3f, -1, -0.7f}, {0.3f, 0.5f, 0.5f}, {-0.3f, 1, 0.7f},
      {-1.2f, 1, -0.2f}, {-1.2f, -1, -0.2f}, {1.2f, -1, 0.2f}, {3, 0, 1},
  };
  for (const Case& k : cases) {
    rig.SetSlips(k.slip);
    c.steerInput = k.input;
    c.SteeringAssistance();
    EXPECT_NEAR(c.steerInput, k.expected, 1e-5f) << "slip " << k.slip << " input " << k.input;
  }
  c.useSteeringLimiter = false;
  rig.SetSlips(0.9f);
  c.steerInput = 1;
  c.SteeringAssistance();
  EXPECT_FLOAT_EQ(c.steerInput, 1);
}

TEST_F(Steering, CounterSteerIsHalfTheRearDriftAngle) {
  Rig rig = MakeRig(engine);
  ZVK_CarControllerV4& c = *rig.car;
  // Different slips left and right show that the drift angle is the rear mean: (0.5 + 0.3) / 2 =
  // 0.4. Half of that is the counter-steer of 0.2. The front wheels are left out.
  rig.rl->wheelSlipAmountSideways = 0.5f;
  rig.rr->wheelSlipAmountSideways = 0.3f;
  Frames(1);  // the frame measures the drift angle
  EXPECT_FLOAT_EQ(c.driftAngle, 0.4f);
  EXPECT_TRUE(c.driftingNow);
  c.SteeringAssistance();
  EXPECT_FLOAT_EQ(c.counterSteerInput, 0.2f);
}

TEST_F(Steering, ESPFlagsUnderAndOverSteerByThreshold) {
  Rig rig = MakeRig(engine);
  ZVK_CarControllerV4& c = *rig.car;
  // The front slips are negative so that the check has to work on the size of the sum; frontSlip
  // itself keeps its sign.
  rig.fl->wheelSlipAmountSideways = -0.3f;
  rig.fr->wheelSlipAmountSideways = -0.2f;  // front sum -0.5: understeer
  rig.rl->wheelSlipAmountSideways = 0.2f;
  rig.rr->wheelSlipAmountSideways = 0.2f;   // rear sum 0.4: fine
  c.ESPCheck();
  EXPECT_TRUE(c.underSteering);
  EXPECT_FALSE(c.overSteering);
  EXPECT_TRUE(c.ESPAct);
  EXPECT_FLOAT_EQ(c.frontSlip, -0.5f);
  // A broken ESP must clear what the previous call set, including the slip sum, although the
  // wheels still carry the same slips.
  c.ESPBroken = true;
  c.ESPCheck();
  EXPECT_FALSE(c.ESPAct || c.underSteering);
  EXPECT_FLOAT_EQ(c.frontSlip, 0);
}

TEST_F(Steering, AngularDragGrowsWithSpeed) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr);
  // The result fits speed * strength / 100: 240 * 0.1 / 100 = 0.24. At 20000 the same sum gives
  // 20, which is capped at 10.
  car->speed = 240;
  car->angularDragHelperStrength = 0.1f;
  car->AngularDragHelper();
  EXPECT_NEAR(car->Rigid()->angularDrag, 0.24f, 1e-5f);
  car->speed = 20000;
  car->AngularDragHelper();
  EXPECT_FLOAT_EQ(car->Rigid()->angularDrag, 10);
}

}  // namespace dj::test
