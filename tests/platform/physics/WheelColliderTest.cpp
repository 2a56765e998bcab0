// The wheel collider on a body: air and ground states, the probe's filter, signed rpm, run-time
// edits of radius, spring and travel, the world pose and the ground hit.
#include <cmath>

#include "ChassisRig.h"
#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dj {
namespace {

using namespace testrig;

class WheelTest : public PhysicsTest {
 public:
  void Tick() { Step(); }

 protected:
  void SetUp() override { BuildGround(scene()); }
  Chassis Car(Vector3 pos = Vector3(0, ChassisSpec().RestHeight(), 0)) { return BuildChassis(scene(), pos); }
};

TEST_F(WheelTest, AWheelInTheAirIsUngroundedWithZeroSlipsAndSpinsDown) {
  Chassis c = Car(Vector3(0, 50, 0));
  c.rl().motorTorque = 100;
  Step(10);
  const float spun = c.rl().rpm();
  EXPECT_GT(spun, 0);
  c.rl().motorTorque = 0;
  c.rl().wheelDampingRate = 2;
  Step(25);  // 0.5 s
  WheelHit hit;
  EXPECT_FALSE(c.rl().isGrounded());
  EXPECT_FALSE(c.rl().GetGroundHit(hit));
  EXPECT_EQ(hit.forwardSlip, 0);
  EXPECT_EQ(hit.sidewaysSlip, 0);
  EXPECT_EQ(hit.point, Vector3());
  // ω decays as exp(−rate·t / I) with I = ½·20·0.35².
  const float inertia = 0.5f * 20 * 0.35f * 0.35f;
  EXPECT_NEAR(c.rl().rpm(), spun * std::exp(-2.0f * 0.5f / inertia), 0.02f * spun);
  EXPECT_NEAR(c.rl().suspensionExtension(), 0.2f, 1e-6f);
}

TEST_F(WheelTest, GroundHitReportsTheSurfaceAndTheStaticLoad) {
  Chassis c = Car();
  Step(100);
  for (WheelCollider* w : c.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.force, 375 * 9.81f, 5);
    EXPECT_NEAR(w->sprungMass(), 375, 0.01f);
    EXPECT_EQ(w->attachedRigidbody(), c.body);
    // Resting at targetPosition: half of the 0.2 m travel.
    EXPECT_NEAR(w->suspensionExtension(), 0.1f, 1e-3f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-4f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-4f);
  }
}

TEST_F(WheelTest, TheProbeIgnoresItsOwnVehicleAndTriggers) {
  Chassis c = Car();
  // A skid plate of the car's own reaching below the wheels, and a trigger under them.
  SceneObject* plate = scene().CreateObject("Plate", &c.root->transform());
  plate->transform().SetLocalPosition(Vector3(0, -0.9f, 0));
  plate->AddComponent<BoxCollider>()->size = Vector3(1.0f, 0.02f, 3.6f);
  BoxCollider* zone = StaticBox("Zone", Vector3(0, 0.2f, 0), Vector3(10, 0.3f, 10));
  zone->isTrigger = true;
  Step(100);
  for (WheelCollider* w : c.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
  }
  EXPECT_NEAR(c.root->transform().position().y, ChassisSpec().RestHeight(), 0.01f);
}

TEST_F(WheelTest, APartThatFallsOffTheVehicleBecomesGroundForItsWheels) {
  Chassis c = Car();
  Step(20);
  // A body of the car's own (a loose panel) right under the front-left wheel.
  SceneObject* panel = scene().CreateObject("Panel", &c.root->transform());
  panel->transform().SetPosition(c.fl().transform().position() - Vector3(0, 0.5f, 0));
  panel->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.1f, 0.5f);
  panel->AddComponent<Rigidbody>()->isKinematic = true;
  Step(5);
  WheelHit hit;
  ASSERT_TRUE(c.fl().GetGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
  panel->transform().SetParent(nullptr);
  Step(2);
  ASSERT_TRUE(c.fl().GetGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Panel");
}

TEST_F(WheelTest, ABrakedCarRidesAlongOnAMovingPlatform) {
  // A kinematic deck 0.5 m high moving sideways at 2 m/s carries a parked car with it.
  SceneObject* deck = scene().CreateObject("Deck");
  deck->transform().SetPosition(Vector3(0, 0.25f, 0));
  deck->AddComponent<BoxCollider>()->size = Vector3(30, 0.5f, 30);
  deck->AddComponent<Rigidbody>()->isKinematic = true;
  Chassis c = Car(Vector3(0, 0.5f + ChassisSpec().RestHeight(), 0));
  c.SetBrake(1000);
  Step(50);
  for (int i = 0; i < 100; ++i) {
    deck->transform().SetPosition(deck->transform().position() + Vector3(0.04f, 0, 0));
    Step();
  }
  EXPECT_NEAR(c.body->velocity().x, 2, 0.05f);
  EXPECT_NEAR(c.root->transform().position().x, deck->transform().position().x, 0.3f);
  WheelHit hit;
  ASSERT_TRUE(c.fl().GetGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Deck");
  EXPECT_NEAR(hit.sidewaysSlip, 0, 0.01f);
}

TEST_F(WheelTest, RpmIsSignedByTheDirectionOfRolling) {
  for (float speed : {5.0f, -5.0f}) {
    SCOPED_TRACE(speed);
    Chassis c = Car(Vector3(speed * 10, ChassisSpec().RestHeight(), 0));
    c.body->SetVelocity(Vector3(0, 0, speed));
    Step(30);
    const float expectedRpm = c.ForwardSpeed() / 0.35f * 60 / (2 * 3.14159265f);
    for (WheelCollider* w : c.wheels) EXPECT_NEAR(w->rpm(), expectedRpm, std::fabs(expectedRpm) * 0.01f);
    EXPECT_EQ(c.fl().rpm() > 0, speed > 0);
    engine.DestroyImmediate(c.root);
  }
}

TEST_F(WheelTest, RadiusSpringAndTravelChangeAtRunTime) {
  Chassis c = Car();
  Step(100);
  const float rest = c.root->transform().position().y;
  // A flat tyre: 0.8 of the radius lowers the car by the difference.
  for (WheelCollider* w : c.wheels) w->radius = 0.28f;
  Step(100);
  EXPECT_NEAR(c.root->transform().position().y, rest - 0.07f, 0.005f);
  // More travel: the wheels rest at the same fraction of it, further down.
  for (WheelCollider* w : c.wheels) w->suspensionDistance = 0.4f;
  Step(100);
  EXPECT_NEAR(c.fl().suspensionExtension(), 0.2f, 0.005f);
  EXPECT_NEAR(c.root->transform().position().y, rest - 0.07f + 0.1f, 0.005f);
  // Target 0: the car rides on fully extended springs; target 1 sits on the bump stops.
  for (WheelCollider* w : c.wheels) w->suspensionSpring.targetPosition = 0;
  Step(100);
  EXPECT_GT(c.fl().suspensionExtension(), 0.39f);
  for (WheelCollider* w : c.wheels) w->suspensionSpring.targetPosition = 1;
  Step(100);
  EXPECT_LT(c.fl().suspensionExtension(), 0.01f);
  EXPECT_TRUE(c.fl().isGrounded());
  // Curves: no grip at all and the car cannot be pushed along by its wheels.
  for (WheelCollider* w : c.wheels) w->forwardFriction.stiffness = 0;
  c.SetMotor(500, 500);
  Step(50);
  EXPECT_NEAR(c.body->velocity().magnitude(), 0, 0.01f);
  EXPECT_GT(c.fl().rpm(), 100);
}

TEST_F(WheelTest, WorldPoseFollowsSuspensionSteerAndSpin) {
  Chassis c = Car();
  c.SetSteer(30);
  Step(100);
  Vector3 pos;
  Quaternion rot;
  c.fl().GetWorldPose(pos, rot);
  const Vector3 top = c.fl().transform().TransformPoint(c.fl().center);
  EXPECT_NEAR(Vector3::Distance(pos, top - c.fl().transform().up() * c.fl().suspensionExtension()), 0, 1e-4f);
  EXPECT_NEAR(pos.y, 0.35f, 2e-3f);  // the wheel centre one radius above the ground
  const Vector3 ahead = rot * Vector3::forward();
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3(ahead.x, 0, ahead.z), Vector3::up()), 30, 0.5f);
  EXPECT_NEAR(c.fl().bounds().center.y, pos.y, 1e-5f);
  EXPECT_NEAR(c.fl().bounds().extents.x, 0.35f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(c.fl().ClosestPoint(pos + Vector3(0, 5, 0)), pos + Vector3(0, 0.35f, 0)), 0, 1e-4f);
}

TEST_F(WheelTest, OnAKinematicBodyWheelsSpinAndSlipInPlace) {
  Chassis c = Car();
  Step(50);
  c.body->isKinematic = true;
  const Vector3 at = c.root->transform().position();
  // Below the grip (1.25 × 3680 N × 0.35 m ≈ 1610 N·m) the tyre holds the wheel still.
  c.SetMotor(0, 1200);
  Step(30);
  EXPECT_NEAR(c.rl().rpm(), 0, 1);
  c.SetMotor(0, 3000);
  Step(30);
  WheelHit hit;
  ASSERT_TRUE(c.rl().GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.5f);  // burning rubber on the spot
  EXPECT_GT(c.rl().rpm(), 100);
  EXPECT_NEAR(c.fl().rpm(), 0, 1);
  EXPECT_EQ(c.root->transform().position(), at);
}

TEST_F(WheelTest, ATrailerOnItsOwnWheelsFollowsOnAJoint) {
  const float h = ChassisSpec().RestHeight();
  Chassis truck = Car(Vector3(0, h, 0));
  // Trailer: 1000 kg box behind the truck, one axle at its rear, hitched 2.6 m ahead of its
  // centre to a point 2.6 m behind the truck's centre.
  SceneObject* t = scene().CreateObject("Trailer");
  t->transform().SetPosition(Vector3(0, h, -5.2f));
  t->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.0f, 3.6f);
  auto* body = t->AddComponent<Rigidbody>();
  body->mass = 1000;
  body->SetCenterOfMass(Vector3(0, -0.5f, 0));
  WheelCollider* axle[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* w = scene().CreateObject(i ? "TR" : "TL", &t->transform());
    w->transform().SetLocalPosition(Vector3(i ? 0.8f : -0.8f, -0.5f, -1.2f));
    axle[i] = w->AddComponent<WheelCollider>();
    axle[i]->radius = 0.35f;
    axle[i]->suspensionDistance = 0.2f;
    axle[i]->suspensionSpring = {45000, 2500, 0.5f};
  }
  auto* hitch = t->AddComponent<ConfigurableJoint>();
  hitch->connectedBody = truck.body;
  hitch->anchor = Vector3(0, 0, 2.6f);
  hitch->xMotion = hitch->yMotion = hitch->zMotion = ConfigurableJointMotion::Locked;
  Step(50);
  truck.SetMotor(0, 700);
  Step(250);
  EXPECT_GT(truck.ForwardSpeed(), 5);
  EXPECT_NEAR(Vector3::Dot(body->velocity(), Vector3::forward()), truck.ForwardSpeed(), 0.2f);
  const Vector3 a = t->transform().TransformPoint(Vector3(0, 0, 2.6f));
  const Vector3 b = truck.root->transform().TransformPoint(Vector3(0, 0, -2.6f));
  EXPECT_LT(Vector3::Distance(a, b), 0.05f);
  for (WheelCollider* w : axle) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->rpm() * 2 * 3.14159265f / 60 * 0.35f, truck.ForwardSpeed(), 0.3f);
  }
  EXPECT_GT(t->transform().up().y, 0.99f);
}

TEST_F(WheelTest, AWheelWithoutABodyDoesNothing) {
  SceneObject* o = scene().CreateObject("Loose");
  o->transform().SetPosition(Vector3(0, 0.5f, 0));
  auto* w = o->AddComponent<WheelCollider>();
  w->motorTorque = 100;
  Step(10);
  EXPECT_FALSE(w->isGrounded());
  EXPECT_EQ(w->rpm(), 0);
  EXPECT_EQ(w->attachedRigidbody(), nullptr);
}

TEST_F(WheelTest, ADisabledWheelStopsSupportingTheCar) {
  Chassis c = Car();
  Step(50);
  c.rr().SetEnabled(false);
  c.rl().gameObject()->SetActive(false);
  Step(100);
  // The rear of the box now rests on the ground.
  EXPECT_NEAR(c.root->transform().TransformPoint(Vector3(0, -0.7f, -2.1f)).y, 0, 0.03f);
  EXPECT_FALSE(c.rr().isGrounded() && c.rr().inWorld());
}

}  // namespace
}  // namespace dj

namespace dj {
namespace {

using namespace testrig;

/// Ride height (body origin above the ground) averaged over the last second of a run at
/// `kmh` with downforce of 25 N per km/h pressing 70 % on the rear axle, as a rear wing
/// does; it settles slightly nose up. 0 km/h gives the rest height.
struct RideAtSpeed {
  float height = 0;    // m
  float speedKmh = 0;  // at the end
  float pitchDegrees = 0;  // nose up > 0
};
RideAtSpeed RideWithDownforce(WheelTest& t, Scene& scene, float kmh) {
  const ChassisSpec spec;
  Chassis c = BuildChassis(scene, Vector3(0, spec.RestHeight(), -950));
  // The wheels start still: spinning them up costs about 9 km/h, given back here.
  c.body->SetVelocity(Vector3(0, 0, kmh > 0 ? (kmh + 9) / 3.6f : 0));
  RideAtSpeed r;
  const int steps = 200, measured = 50;  // 4 s, the last second measured
  for (int i = 0; i < steps; ++i) {
    const float speed = c.ForwardSpeed();
    // Rolling losses of the free wheels are put back, so the speed holds.
    c.SetMotor(0, 0.25f * std::fabs(speed) / spec.wheelRadius);
    const Vector3 com = c.body->worldCenterOfMass();
    const Vector3 behind = com - c.root->transform().forward() * 0.6f;  // 0.6 of 1.5 m: 70 % on the rear
    c.body->AddForceAtPosition(-c.root->transform().up() * (25.0f * speed * 3.6f), behind);
    t.Tick();
    if (i >= steps - measured) {
      r.height += c.root->transform().position().y / measured;
      r.pitchDegrees += std::asin(c.root->transform().forward().y) * kRad2Deg / measured;
    }
  }
  r.speedKmh = c.ForwardSpeed() * 3.6f;
  Engine::Get().DestroyImmediate(c.root);
  return r;
}

TEST_F(WheelTest, AtSpeedWithDownforceTheBodyRidesBelowItsRestHeight) {
  const float rest = RideWithDownforce(*this, scene(), 0).height;
  for (float kmh : {250.0f, 313.0f}) {
    SCOPED_TRACE(kmh);
    const RideAtSpeed r = RideWithDownforce(*this, scene(), kmh);
    ASSERT_GT(r.speedKmh, 0.97f * kmh);
    EXPECT_GT(r.pitchDegrees, 0.2f) << "the rear-biased downforce sets the nose up";
    // 25·kmh N on four 45 kN/m springs: a sag of (6.3 .. 7.8 kN) / 180 kN/m = 3.5 .. 4.3 cm.
    // Forward speed read as compression would hold the body up instead.
    const float sag = 25.0f * kmh / (4 * ChassisSpec().spring.spring);
    EXPECT_LT(r.height, rest - 0.7f * sag) << "rest " << rest << " m, at speed " << r.height << " m";
    EXPECT_GT(r.height, rest - 1.3f * sag) << "rest " << rest << " m, at speed " << r.height << " m";
  }
}

TEST_F(WheelTest, ACarWithAMassOfZeroDrivesOnInsteadOfTurningIntoNaN) {
  ChassisSpec spec;
  spec.mass = 0;
  LogCapture log;
  Chassis c = BuildChassis(scene(), Vector3(0, spec.RestHeight(), 0), Quaternion::identity(), spec);
  c.SetMotor(0, 200);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 500; ++i) {
    Step();
    const Vector3 p = c.root->transform().position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << i;
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("'Chassis'"));
  // It stays on its wheels (a 1 kg body on car springs would be thrown into the sky).
  EXPECT_GT(lowest, 0.5f * spec.RestHeight());
  EXPECT_LT(highest, 1.5f * spec.RestHeight());
  EXPECT_GT(c.ForwardSpeed(), 1.0f);
}

}  // namespace
}  // namespace dj
