// Detachable parts (loose at their loose point, off at their detach point, falling, back
// on by repair), props removed after a hard hit, and the hazards' pushes.
#include <gtest/gtest.h>

#include <cmath>

#include "DamageFixture.h"
#include "damage/ZVK_CrashHazards.h"
#include "damage/ZVK_DetachablePart.h"
#include "damage/ZVK_Prop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dj::test {
namespace {

class Parts : public DamageFixture {
 protected:
  void SetUp() override {
    DamageFixture::SetUp();
    Ground();
    // A kinematic "vehicle" body 2 m up with a 0.8 m hood on a hinge along its front edge.
    body = engine.activeScene().CreateObject("Body");
    body->transform().SetPosition({0, 2, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    body->AddComponent<BoxCollider>()->size = {1.6f, 0.4f, 1};  // clear of the hood
    hood = engine.activeScene().CreateObject("Hood", &body->transform());
    hood->transform().SetLocalPosition({0, 0.3f, 1});
    hoodBody = hood->AddComponent<Rigidbody>();
    hoodBody->mass = 35;
    collider = hood->AddComponent<BoxCollider>();
    collider->size = {1.4f, 0.05f, 0.8f};
    joint = hood->AddComponent<ConfigurableJoint>();
    joint->connectedBody = rb;
    joint->anchor = {0, 0, -0.4f};
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    joint->angularXMotion = ConfigurableJointMotion::Limited;
    joint->lowAngularXLimit.limit = -60;
    joint->highAngularXLimit.limit = 0;
    part = hood->AddComponent<ZVK_DetachablePart>();
    Frames(2);  // Start, then the lock after one physics step
  }

  SceneObject* body = nullptr;
  SceneObject* hood = nullptr;
  Rigidbody* hoodBody = nullptr;
  BoxCollider* collider = nullptr;
  ConfigurableJoint* joint = nullptr;
  ZVK_DetachablePart* part = nullptr;
};

TEST_F(Parts, LocksAtStartComesLooseAt65AndFallsOffAtExactlyZero) {
  EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Locked);
  EXPECT_FALSE(collider->enabled());  // attached parts do not collide on their own
  part->OnCollision(3.4f);
  EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Locked) << part->strength;
  part->OnCollision(0.1f);  // total 3.5: strength 65
  EXPECT_FLOAT_EQ(part->strength, 65);
  EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Limited);  // its captured motion
  EXPECT_EQ(joint->xMotion, ConfigurableJointMotion::Locked);
  part->OnCollision(6.4f);
  EXPECT_FALSE(part->broken);
  const Vector3 at = hood->transform().position();
  part->OnCollision(5);  // clamped at 0: falls off
  EXPECT_TRUE(part->broken);
  EXPECT_FLOAT_EQ(part->strength, 0);
  EXPECT_EQ(hood->GetComponent<ConfigurableJoint>(), nullptr);
  EXPECT_EQ(hood->transform().parent(), nullptr);
  EXPECT_EQ(hood->transform().position(), at);  // world pose kept
  EXPECT_TRUE(collider->enabled());
  part->OnCollision(5);  // ignored once broken
  Seconds(1);
  EXPECT_LT(hood->transform().position().y, at.y - 1);  // it falls
  Seconds(4.1f);
  EXPECT_FALSE(hood->activeSelf());  // gone after deactiveAfterSeconds
}

TEST_F(Parts, UnbreakablePartNeverFallsOff) {
  part->isBreakable = false;
  part->OnCollision(50);
  EXPECT_FLOAT_EQ(part->strength, 0);
  EXPECT_FALSE(part->broken);
  EXPECT_NE(hood->GetComponent<ConfigurableJoint>(), nullptr);
}

TEST_F(Parts, RepairOfAFallenPartTakesTwoCalls) {
  const Vector3 local = hood->transform().localPosition();
  part->OnCollision(10);
  Seconds(0.5f);
  part->OnRepair();
  EXPECT_TRUE(hood->activeSelf());
  EXPECT_EQ(hood->transform().parent(), &body->transform());
  EXPECT_LT(Vector3::Distance(hood->transform().localPosition(), local), 1e-3f);  // the pose captured at start
  auto* fresh = hood->GetComponent<ConfigurableJoint>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->angularXMotion, ConfigurableJointMotion::Limited);  // hanging in its captured motions
  EXPECT_TRUE(part->broken);
  part->OnRepair();
  EXPECT_FALSE(part->broken);
  EXPECT_FLOAT_EQ(part->strength, 100);
  EXPECT_EQ(fresh->angularXMotion, ConfigurableJointMotion::Locked);
  EXPECT_FALSE(collider->enabled());
}

TEST_F(Parts, PartWithoutAJointWarnsAndStops) {
  SceneObject* loose = engine.activeScene().CreateObject("Bumper");
  auto* p = loose->AddComponent<ZVK_DetachablePart>();
  Frames(1);
  EXPECT_FALSE(p->enabled());
  EXPECT_NE(Errors().find("Configurable Joint not found for Bumper!"), std::string::npos) << Errors();
}

TEST_F(Parts, VehicleDamageWeakensOnlyNearbyParts) {
  // On the sample car: a hood part under the car, hit right on it and 3 m away.
  ZVK_CarControllerV4* car = SpawnCar({10, 0.02f, 0});
  Frames(3);
  SceneObject* h = engine.activeScene().CreateObject("CarHood", &car->transform());
  h->transform().SetLocalPosition({0, 0.9f, 1.5f});
  h->AddComponent<Rigidbody>()->mass = 35;
  auto* j = h->AddComponent<ConfigurableJoint>();
  j->connectedBody = car->Rigid();
  auto* p = h->AddComponent<ZVK_DetachablePart>();
  Frames(2);
  car->damage.Initialize(*car);
  ASSERT_EQ(car->damage.detachableParts.size(), 1u);
  ZVK_DamageOps::OnCollisionWithRay(car->damage, 2, car->transform().TransformPoint({0, 0.9f, -1.5f}));
  EXPECT_FLOAT_EQ(p->strength, 100);
  // No collider: the full impulse, 10 per unit.
  ZVK_DamageOps::OnCollisionWithRay(car->damage, 2, car->transform().TransformPoint({0, 0.9f, 1.7f}));
  EXPECT_FLOAT_EQ(p->strength, 80);
}

TEST_F(Parts, PropDisappearsThreeSecondsAfterAHitOf100) {
  struct Case {
    float impulse;
    bool gone;
  };
  for (Case c : {Case{99, false}, Case{100, true}}) {
    SceneObject* cone = engine.activeScene().CreateObject("Cone");
    auto* prop = cone->AddComponent<ZVK_Prop>();
    Collision hit;
    hit.impulse = {0, c.impulse, 0};
    prop->OnCollisionEnter(hit);
    Ref<SceneObject> ref = cone;
    Seconds(2.9f);
    EXPECT_TRUE(ref) << c.impulse;
    Seconds(0.2f);
    EXPECT_EQ(!ref, c.gone) << c.impulse;
  }
}

TEST_F(Parts, HammerAndPressPushAlongASineAndAHazardWithoutAJointStays) {
  // Measure the hammer's push through a free body without gravity: velocity change per step.
  SceneObject* o = engine.activeScene().CreateObject("Hammer");
  o->transform().SetPosition({0, 50, 0});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->useGravity = false;
  o->AddComponent<BoxCollider>();
  auto* j = o->AddComponent<ConfigurableJoint>();
  j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Free;
  auto* hammer = o->AddComponent<ZVK_CrashHammer>();
  hammer->torque = {1, 0, 0};
  Frames(1);
  float prev = rb->velocity().x;
  for (int i = 0; i < 50; ++i) {
    const float t = Time::time();
    Frames(1);
    const float dv = (rb->velocity().x - prev) / kStep;
    prev = rb->velocity().x;
    ASSERT_NEAR(dv, std::sin(t), 0.05f) << t;
  }
  SceneObject* h = engine.activeScene().CreateObject("Press");
  auto* lone = h->AddComponent<ZVK_CrashPress>();
  Frames(2);
  EXPECT_FALSE(lone->enabled());
  EXPECT_EQ(engine.Find("Hinge_Press"), nullptr);
  EXPECT_NE(engine.Find("Hinge_Hammer"), nullptr);
}

}  // namespace
}  // namespace dj::test
