// Joints: fixed holds, configurable motions and limits, breaking, a connected body that does
// not feel the joint, and joints added and destroyed at run time.
#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"

namespace dj {
namespace {

// Runs jointed bodies through fixed steps and checks where they end up, since a joint's effect
// shows only in how bodies move. Most tests place bodies in their rest pose, add and configure the
// joint, and step once before pushing, so that the joint is built from that undisturbed pose.
// Later displacement is then measured against that pose or against free fall. A joint without a
// connected body holds its object to the world. With the fixture's step of 0.02 s, 50 steps are
// one second.
TEST_F(PhysicsTest, FixedJointHoldsToTheWorldAndToABody) {
  Rigidbody* lamp = DynamicSphere("Lamp", Vector3(0, 10, 0));
  lamp->gameObject()->AddComponent<FixedJoint>();
  Rigidbody* base = DynamicBox("Base", Vector3(5, 10, 0), Vector3(1, 1, 1), 10);
  // Only the hood is pulled down by gravity, so its weight has to pass through the joint to the
  // base, which makes the pair sag.
  base->useGravity = false;
  Rigidbody* hood = DynamicBox("Hood", Vector3(5, 11, 0), Vector3(1, 0.2f, 1), 1);
  hood->gameObject()->AddComponent<FixedJoint>()->connectedBody = base;
  Step();
  base->SetVelocity(Vector3(2, 0, 0));
  base->SetAngularVelocity(Vector3(0, 1, 0));
  Step(50);
  EXPECT_NEAR(lamp->transform().position().y, 10, 0.01f);
  // The hood keeps its place on the base while the pair moves, turns and sags.
  const Vector3 local = base->transform().InverseTransformPoint(hood->transform().position());
  // The offset is measured in the base's own frame, so the pair's shared travel and turning cancel
  // out and only slack in the joint remains.
  EXPECT_NEAR(Vector3::Distance(local, Vector3(0, 1, 0)), 0, 0.02f);
  EXPECT_NEAR(Quaternion::Angle(base->transform().rotation(), hood->transform().rotation()), 0, 1);
  // Shows that the base really travelled. The hood's 1 kg shares the momentum of the 10 kg base,
  // so the speed drops from 2 to about 1.8 m/s, some 1.8 m in a second.
  EXPECT_GT(base->transform().position().x, 6.0f);
}

TEST_F(PhysicsTest, ConfigurableJointMotionsAndLimits) {
  struct Case {
    const char* name;
    ConfigurableJointMotion y;
    float limit;
    float expectedDrop;  // m after 2 s of gravity
  };
  const Case cases[] = {
      {"locked", ConfigurableJointMotion::Locked, 0, 0},
      {"limited", ConfigurableJointMotion::Limited, 0.5f, 0.5f},
      {"free", ConfigurableJointMotion::Free, 0, 0.5f * 9.81f * 4},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own column 5 m further along x, because bodies from earlier cases stay in
    // the scene.
    Rigidbody* b = DynamicSphere(c.name, Vector3(x += 5, 100, 0));
    auto* j = b->gameObject()->AddComponent<ConfigurableJoint>();
    j->xMotion = j->zMotion = ConfigurableJointMotion::Locked;
    j->yMotion = c.y;
    j->linearLimit.limit = c.limit;
    Step(100);
    // The tolerance grows with the drop to allow for stepped integration: 0.02 m when locked, 0.03
    // m when limited and about 0.41 m for the free fall of 19.62 m.
    EXPECT_NEAR(100 - b->transform().position().y, c.expectedDrop, c.expectedDrop * 0.02f + 0.02f);
    EXPECT_NEAR(b->transform().position().x, x, 0.01f);
  }
}

TEST_F(PhysicsTest, ConfigurableJointAngularLimitsAndRunTimeChanges) {
  // A door hinged at its edge about the world y axis, pushed open.
  Physics::SetGravity(Vector3());
  Rigidbody* door = DynamicBox("Door", Vector3(0.5f, 0, 0), Vector3(1, 2, 0.1f), 10);
  door->angularDrag = 0;
  auto* j = door->gameObject()->AddComponent<ConfigurableJoint>();
  // Half the door's width to the left of its centre at x = 0.5, which puts the hinge at the world
  // origin.
  j->anchor = Vector3(-0.5f, 0, 0);
  // The joint's angular X motion turns about this axis, so the X limits govern the swing about
  // world y while angular Y and Z stay locked.
  j->axis = Vector3(0, 1, 0);
  j->secondaryAxis = Vector3(1, 0, 0);
  j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
  j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
  j->angularXMotion = ConfigurableJointMotion::Limited;
  j->lowAngularXLimit.limit = -45;
  j->highAngularXLimit.limit = 45;
  Step();
  // 20 N·s at 1 m from the hinge, against an inertia of about 3.3 kg·m² around it, gives roughly 6
  // rad/s, enough to reach the 45° stop in well under a second.
  door->AddForceAtPosition(Vector3(0, 0, 20), Vector3(1, 0, 0), ForceMode::Impulse);
  Step(100);
  // The angle is unsigned, so this holds whichever of the two limits the door swings to.
  const float opened = Vector3::Angle(Vector3::right(), door->transform().right());
  EXPECT_NEAR(opened, 45, 3);
  EXPECT_NEAR(Vector3::Distance(door->transform().TransformPoint(Vector3(-0.5f, 0, 0)), Vector3()), 0, 0.01f);
  // Locked at run time: the door returns to the pose the joint was built in and stays.
  j->angularXMotion = ConfigurableJointMotion::Locked;
  // Gives the joint time to bring the door back from about 45° before the next push tests that the
  // lock holds.
  Step(50);
  door->AddForceAtPosition(Vector3(0, 0, -20), Vector3(1, 0, 0), ForceMode::Impulse);
  Step(50);
  EXPECT_NEAR(Vector3::Angle(Vector3::right(), door->transform().right()), 0, 1);
}

TEST_F(PhysicsTest, AJointBreaksBeyondItsBreakForceAndIsDestroyed) {
  Rigidbody* b = DynamicSphere("Bob", Vector3(0, 10, 0), 0.5f, 10);
  // A Ref turns false once its joint is destroyed, so it can still be tested after the break, when
  // a raw pointer would dangle.
  Ref<Joint> weak = b->gameObject()->AddComponent<FixedJoint>();
  weak->breakForce = 50;  // less than the bob's 98 N weight
  Rigidbody* c = DynamicSphere("Held", Vector3(5, 10, 0), 0.5f, 10);
  Ref<Joint> strong = c->gameObject()->AddComponent<FixedJoint>();
  // Well above the 98 N needed to hold the same weight, so this joint must survive.
  strong->breakForce = 500;
  Step(3);
  EXPECT_FALSE(weak);
  EXPECT_TRUE(strong);
  Step(50);
  EXPECT_LT(b->transform().position().y, 9);
  EXPECT_NEAR(c->transform().position().y, 10, 0.01f);
}

TEST_F(PhysicsTest, ConnectedMassScaleZeroLeavesTheConnectedBodyAlone) {
  Physics::SetGravity(Vector3());
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    // The scale also sets the position, so the two rounds are built at x = 20 and x = 0.
    Rigidbody* car = DynamicBox("Car", Vector3(scale * 20, 0, 0), Vector3(2, 1, 4), 1000);
    Rigidbody* part = DynamicBox("Part", Vector3(scale * 20, 0, 2.5f), Vector3(1, 0.2f, 1), 35);
    auto* j = part->gameObject()->AddComponent<FixedJoint>();
    j->connectedBody = car;
    j->connectedMassScale = scale;
    Step();
    // Only the part is pushed. With normal scaling its momentum is shared, 35 × 10 / 1035, about
    // 0.34 m/s for the car; with scale 0 nothing passes to the car.
    part->SetVelocity(Vector3(0, 10, 0));
    Step(10);
    if (scale == 0) {
      EXPECT_NEAR(car->velocity().magnitude(), 0, 1e-4f);  // the car does not feel the part
    } else {
      EXPECT_GT(car->velocity().magnitude(), 0.05f);
    }
    // Either way the part is held to the car.
    EXPECT_NEAR(Vector3::Distance(part->transform().position(), car->transform().TransformPoint(Vector3(0, 0, 2.5f))), 0, 0.05f);
    // Both bodies go at once so that the next round starts with an empty scene.
    engine.DestroyImmediate(car->gameObject());
    engine.DestroyImmediate(part->gameObject());
  }
}

TEST_F(PhysicsTest, JointsAddedAndDestroyedAtRunTime) {
  Rigidbody* b = DynamicSphere("Bob", Vector3(0, 10, 0));
  Step(5);
  const float falling = b->transform().position().y;
  EXPECT_LT(falling, 10);
  auto* j = b->gameObject()->AddComponent<ConfigurableJoint>();
  j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
  // The joint holds the body where it was when the joint was added, so the speed gathered in the
  // fall is cleared first to keep it from tugging at the new anchor.
  b->SetVelocity(Vector3());
  Step(20);
  EXPECT_NEAR(b->transform().position().y, falling, 0.01f);
  // Destroy takes effect at the end of the next frame, after its step, so about 19 of the
  // following 20 steps are free fall: roughly 0.7 m, more than the 0.5 m required.
  engine.Destroy(j);
  Step(20);
  EXPECT_LT(b->transform().position().y, falling - 0.5f);
}

TEST_F(PhysicsTest, AJointWithoutABodyLogsOnce) {
  LogCapture log;
  SceneObject* o = scene().CreateObject("Orphan");
  o->AddComponent<FixedJoint>();
  // Several steps show that the error isn't repeated while the body is still absent.
  Step(5);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("needs an enabled Rigidbody"));
}

}  // namespace
}  // namespace dj
