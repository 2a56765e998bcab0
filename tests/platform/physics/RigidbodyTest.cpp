// Rigid bodies: gravity, the four force modes, torques, point velocities, kinematic bodies,
// teleports, drag, angular limits, centre of mass and interpolation.
#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"

namespace dj {
namespace {

TEST_F(PhysicsTest, BodyFallsUnderGravity) {
  Rigidbody* b = DynamicSphere("Ball", Vector3(0, 100, 0));
  // 50 steps of 0.02 s make one second, hence a speed of 9.81 m/s. The stepped drop is about 5.003
  // m, against 4.905 m for the continuous formula, and the tolerance of 1 mm tells them apart.
  Step(50);
  EXPECT_NEAR(b->velocity().y, -9.81f, 1e-3f);
  // Semi-implicit Euler: the drop after n steps is g·dt²·n(n+1)/2.
  EXPECT_NEAR(b->transform().position().y, 100 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
}

TEST_F(PhysicsTest, UseGravityOffFloats) {
  Rigidbody* b = DynamicSphere("Balloon", Vector3(0, 10, 0));
  b->useGravity = false;
  Step(20);
  EXPECT_FLOAT_EQ(b->transform().position().y, 10);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  Physics::SetGravity(Vector3());
  struct Case {
    ForceMode mode;
    float expected;  // Δv after one 0.02 s step for 10 units on 2 kg
  };
  // The modes differ in whether mass and step length count. On 2 kg, 10 units give 0.1, 0.2, 5 and
  // 10 m/s in this order.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Bodies from earlier cases stay in the scene, so each new one is placed 10 m further along x
    // to keep them from touching.
    Rigidbody* b = DynamicSphere("Ball", Vector3(x += 10, 0, 0), 0.5f, 2);
    Step();
    b->AddForce(Vector3(0, 0, 10), c.mode);
    Step();
    EXPECT_NEAR(b->velocity().z, c.expected, 1e-5f);
    // Relative forces follow the body's axes.
    b->SetVelocity(Vector3());
    // A 90° turn about y points the body's own +z along world +x, so the same push must now appear
    // in x and leave z at zero.
    b->SetPose(b->position(), Quaternion::AngleAxis(90, Vector3::up()));
    b->AddRelativeForce(Vector3(0, 0, 10), c.mode);
    Step();
    EXPECT_NEAR(b->velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(b->velocity().z, 0, 1e-4f);
  }
}

TEST_F(PhysicsTest, TorqueModesAndForceAtPosition) {
  Physics::SetGravity(Vector3());
  Rigidbody* spin = DynamicSphere("Spin", Vector3(0, 0, 0), 0.5f, 2);
  // Angular drag would eat into the spin during the step and spoil the exact comparisons.
  spin->angularDrag = 0;
  Step();
  spin->AddTorque(Vector3(0, 3, 0), ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(spin->angularVelocity().y, 3, 1e-4f);
  spin->SetAngularVelocity(Vector3());
  spin->AddTorque(Vector3(0, 10, 0), ForceMode::Acceleration);
  Step();
  EXPECT_NEAR(spin->angularVelocity().y, 10 * 0.02f, 1e-4f);  // independent of inertia

  Rigidbody* push = DynamicSphere("Push", Vector3(10, 0, 0), 0.5f, 2);
  Step();
  // A sideways impulse at +x of the centre spins the body about y: ω = I⁻¹ (r × J).
  push->AddForceAtPosition(Vector3(0, 0, 1), push->worldCenterOfMass() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
  // No step runs between the impulse and these reads, so the impulse must change the velocities at
  // once: 1 N·s on 2 kg gives 0.5 m/s.
  EXPECT_NEAR(push->velocity().z, 0.5f, 1e-5f);
  // With r = (0.5, 0, 0) and J = (0, 0, 1), r × J is (0, −0.5, 0), which is where the minus sign
  // comes from.
  const float expectedW = -0.5f / push->inertiaTensor().y;
  EXPECT_NEAR(push->angularVelocity().y, expectedW, 1e-4f);
  // The probe point is offset along z, so the spin about y adds a sideways part to its velocity
  // and the formula is tested beyond plain translation.
  const Vector3 p = push->worldCenterOfMass() + Vector3(0, 0, 0.5f);
  const Vector3 expected = push->velocity() + Vector3::Cross(push->angularVelocity(), Vector3(0, 0, 0.5f));
  EXPECT_NEAR(Vector3::Distance(push->GetPointVelocity(p), expected), 0, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
  Physics::SetGravity(Vector3());
  Rigidbody* paddle = DynamicBox("Paddle", Vector3(0, 0, 0), Vector3(1, 1, 1), 1);
  paddle->isKinematic = true;
  // The paddle's face is at z 0.5 and the ball's back at 0.6, so they start 0.1 m apart.
  Rigidbody* ball = DynamicSphere("Ball", Vector3(0, 0, 1.1f), 0.5f, 1);
  Step();
  for (int i = 0; i < 20; ++i) {
    // 5 cm per 0.02 s step amounts to 2.5 m/s, ending at z 1.
    paddle->transform().SetPosition(Vector3(0, 0, 0.05f * static_cast<float>(i + 1)));
    Step();
  }
  EXPECT_NEAR(paddle->transform().position().z, 1.0f, 1e-5f);  // not moved by the contact
  EXPECT_GT(ball->transform().position().z, 2.0f);
  // The speed check shows that the ball took up the paddle's motion and was not merely pushed out
  // of overlap.
  EXPECT_GT(ball->velocity().z, 1.0f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  Physics::SetGravity(Vector3());
  Rigidbody* b = DynamicSphere("Ball", Vector3(0, 0, 0));
  b->SetVelocity(Vector3(1, 0, 0));
  Step();
  b->transform().SetPosition(Vector3(50, 0, 0));
  Step();
  // The step after the teleport starts from the new place and still applies the old velocity: 50 +
  // 1 m/s × 0.02 s.
  EXPECT_NEAR(b->transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(b->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, SetPoseMovesBodyAndItsTriggerNow) {
  Rigidbody* b = DynamicBox("Car", Vector3(0, 0, 0));
  b->useGravity = false;
  SceneObject* zone = scene().CreateObject("Zone", &b->transform());
  auto* trig = zone->AddComponent<SphereCollider>();
  trig->isTrigger = true;
  Step();
  // No step follows, so the queries below see only what SetPose itself moved. The trigger sits on
  // a child object and has to come along with the body.
  b->SetPose(Vector3(100, 0, 0), Quaternion::identity());
  EXPECT_EQ(b->position(), Vector3(100, 0, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(100, 10, 0), Vector3::down(), hit, 20, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 20));
}

TEST_F(PhysicsTest, DragAndMaximumAngularVelocity) {
  Physics::SetGravity(Vector3());
  Rigidbody* b = DynamicSphere("Ball", Vector3());
  b->drag = 1;
  b->angularDrag = 0;
  b->maxAngularVelocity = 2;
  Step();
  b->SetVelocity(Vector3(10, 0, 0));
  b->SetAngularVelocity(Vector3(0, 50, 0));
  // The limit already applies in the setter, before a step has run.
  EXPECT_NEAR(b->angularVelocity().magnitude(), 2, 1e-5f);
  Step();
  // Drag divides by (1 + drag·dt), giving 10 / 1.02 ≈ 9.804. Multiplying by (1 − drag·dt) would
  // give 9.8, which lies outside the tolerance.
  EXPECT_NEAR(b->velocity().x, 10 / (1 + 0.02f), 1e-4f);
  b->AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
  Step();
  // Torque is a second way to exceed the limit, so the cap must hold through a step too.
  EXPECT_NEAR(b->angularVelocity().magnitude(), 2, 1e-4f);
}

TEST_F(PhysicsTest, CenterOfMassFollowsCollidersUntilSet) {
  Physics::SetGravity(Vector3());
  SceneObject* o = scene().CreateObject("Hammer");
  auto* b = o->AddComponent<Rigidbody>();
  auto* head = o->AddComponent<BoxCollider>();
  // The box is the only collider, so the computed centre of mass is the box's own centre, 2 m
  // above the object's origin.
  head->center = Vector3(0, 2, 0);
  Step();
  EXPECT_NEAR(b->centerOfMass().y, 2, 1e-5f);
  b->SetCenterOfMass(Vector3(0, -1, 0));
  Step();
  EXPECT_EQ(o->transform().position(), Vector3());  // the object does not move
  EXPECT_NEAR(b->worldCenterOfMass().y, -1, 1e-5f);
  // Spinning about the new centre: the object origin circles around it.
  b->SetAngularVelocity(Vector3(0, 0, 1));
  // Without gravity the centre of mass stays put while the body turns by about 0.2 rad, so the
  // origin must keep its distance of 1 m from (0, −1, 0).
  Step(10);
  EXPECT_NEAR(Vector3::Distance(o->transform().position(), Vector3(0, -1, 0)), 1, 1e-3f);
  b->ResetCenterOfMass();
  Step();
  EXPECT_NEAR(b->centerOfMass().y, 2, 1e-4f);
}

TEST_F(PhysicsTest, InterpolationShowsThePoseBetweenSteps) {
  Physics::SetGravity(Vector3());
  Rigidbody* smooth = DynamicSphere("Smooth", Vector3(0, 0, 0));
  smooth->interpolation = RigidbodyInterpolation::Interpolate;
  Rigidbody* plain = DynamicSphere("Plain", Vector3(0, 0, 10));
  smooth->SetVelocity(Vector3(1, 0, 0));
  plain->SetVelocity(Vector3(1, 0, 0));
  // Two frames of exactly one step each come first, so that the interpolated body has earlier
  // poses to blend between.
  engine.Tick(0.02);
  engine.Tick(0.02);
  std::vector<float> xs, plainXs;
  for (int i = 0; i < 12; ++i) {
    // A frame of 1/60 s is shorter than the 0.02 s step. Twelve frames cover 0.2 s, or about ten
    // steps, so some frames run no step at all.
    engine.Tick(1.0 / 60);
    xs.push_back(smooth->transform().position().x);
    plainXs.push_back(plain->transform().position().x);
  }
  // The plain body's transform stands still on frames without a step; the interpolated
  // one moves every frame, by about a frame's distance, one step behind the simulation.
  int plainStill = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    EXPECT_NEAR(xs[i] - xs[i - 1], 1.0f / 60, 0.004f);
    plainStill += plainXs[i] == plainXs[i - 1];
  }
  EXPECT_GT(plainStill, 0);
  // At 1 m/s one step covers 0.02 m, so the shown pose may trail the simulated one by at most that
  // much, plus rounding.
  EXPECT_LE(smooth->transform().position().x, smooth->position().x);
  EXPECT_GE(smooth->transform().position().x, smooth->position().x - 0.02f - 1e-4f);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersStatic) {
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  Rigidbody* b = DynamicBox("Crate", Vector3(0, 5, 0));
  Step();
  b->SetEnabled(false);
  Step(30);
  // Over 30 steps a falling body would have dropped about 1.8 m, so staying above 4.9 means that
  // gravity no longer acts on it.
  EXPECT_GT(b->transform().position().y, 4.9f);
  EXPECT_EQ(b->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 20));
  b->SetEnabled(true);
  // The 4.5 m fall takes just under a second. 100 steps are two seconds, which leaves time to
  // settle with the centre half a box above the floor.
  Step(100);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsFastSmallBodiesAtThinWalls) {
  Physics::SetGravity(Vector3());
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  };
  const Case cases[] = {{CollisionDetectionMode::Discrete, false}, {CollisionDetectionMode::Continuous, true}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each case gets its own wall and shot 10 m higher, so what is left of the first case cannot
    // interfere with the second.
    StaticBox("Wall", Vector3(0, y, 5), Vector3(4, 4, 0.1f));
    Rigidbody* shot = DynamicSphere("Shot", Vector3(0, y, 0), 0.1f, 0.05f);
    shot->collisionDetectionMode = c.mode;
    Step();
    // One step carries the shot from z 0 to about z 6, past the 0.1 m wall at z 5. No step ends in
    // contact, so a check of end positions alone misses the wall and only the continuous mode
    // stops the shot.
    shot->SetVelocity(Vector3(0, 0, 300));  // 6 m per step
    Step(3);
    EXPECT_EQ(shot->transform().position().z < 5, c.stopped);
    y += 10;
  }
}

TEST_F(PhysicsTest, SleepStopsABodyUntilWoken) {
  Rigidbody* b = DynamicSphere("Ball", Vector3(0, 10, 0));
  Step();
  b->Sleep();
  EXPECT_TRUE(b->IsSleeping());
  Step(5);
  // The tolerance allows for the 4 mm fallen in the step before Sleep. Five more steps of falling
  // would exceed it by far.
  EXPECT_NEAR(b->transform().position().y, 10, 0.01f);
  b->WakeUp();
  Step(5);
  EXPECT_LT(b->transform().position().y, 9.95f);  // 5 steps of free fall: 5.9 cm
}

}  // namespace
}  // namespace dj

namespace dj {
namespace {

// A mass that is not positive is refused: one error naming the object and the mass used,
// the previous mass (or 1 kg for a new body) stays, and nothing turns into NaN.
TEST_F(PhysicsTest, AMassThatIsNotPositiveIsRefusedWithOneError) {
  struct Case {
    const char* name;
    float bad;
  };
  const Case cases[] = {{"zero", 0.0f},
                        {"negative", -5.0f},
                        {"NaN", std::nanf("")},
                        {"infinite", std::numeric_limits<float>::infinity()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case starts the error count at zero.
    LogCapture log;
    // A new body with a bad mass gets 1 kg.
    SceneObject* holder = scene().CreateObject("Holder");
    // The parent is there so that the message can be checked for the full path, 'Holder/Crate',
    // and not just the object's own name.
    SceneObject* o = scene().CreateObject("Crate", &holder->transform());
    o->transform().SetPosition(Vector3(0, 10, 0));
    o->AddComponent<BoxCollider>();
    auto* fresh = o->AddComponent<Rigidbody>();
    // Set before the first step, so this body has no earlier good mass to fall back on.
    fresh->mass = c.bad;
    // A body that had a good mass keeps it.
    Rigidbody* kept = DynamicBox("Heavy", Vector3(5, 10, 0), Vector3(1, 1, 1), 1500);
    Step();
    // By now one step has run with 1500 kg, and that is the value to be restored.
    kept->mass = c.bad;
    Step(10);
    // Two errors mean one per body, even though ten steps ran after the second bad value. A
    // refused mass is replaced in the field, as the checks below confirm, so it is not reported
    // again on every step.
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
    EXPECT_TRUE(log.Contains("'Holder/Crate'")) << (log.lines().empty() ? "" : log.lines()[0].message);
    EXPECT_TRUE(log.Contains("using 1 kg"));
    EXPECT_TRUE(log.Contains("'Heavy'"));
    EXPECT_TRUE(log.Contains("using 1500 kg"));
    EXPECT_EQ(fresh->mass, 1.0f);
    EXPECT_EQ(kept->mass, 1500.0f);
    for (Rigidbody* b : {fresh, kept}) {
      EXPECT_TRUE(std::isfinite(b->transform().position().y));
      EXPECT_LT(b->velocity().y, -1.0f) << "it still falls";
    }
    // Destroying the holder takes its child crate with it. Both bodies must go before the next
    // case, which creates new ones at the same positions.
    Engine::Get().DestroyImmediate(holder);
    Engine::Get().DestroyImmediate(kept->gameObject());
  }
}

}  // namespace
}  // namespace dj
