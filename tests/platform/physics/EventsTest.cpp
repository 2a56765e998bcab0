// Trigger and collision callbacks: every-step stays, exits when the other side goes away,
// impact speeds and impulses, and which objects receive them.
#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(EventLog) {}

/// Moves its object to the origin in its first FixedUpdate.
class StepMover : public Component {
  DJ_TYPE(StepMover, Component)
 public:
  EventLog* log = nullptr;
  void FixedUpdate() override {
    if (log) log->events.push_back("FixedUpdate");
    transform().SetPosition(Vector3());
    SetEnabled(false);
  }
};
DJ_REGISTER(StepMover) {}

/// On entering a trigger, turns the trigger off (and optionally destroys its own object now).
class ZoneBreaker : public Component {
  DJ_TYPE(ZoneBreaker, Component)
 public:
  bool destroySelf = false;
  int exits = 0;
  void OnTriggerEnter(Collider& other) override {
    other.SetEnabled(false);
    if (destroySelf) Engine::Get().DestroyImmediate(gameObject());
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};
DJ_REGISTER(ZoneBreaker) {}

namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A static trigger zone and a kinematic box sitting in it.
  void SetUp() override {
    zone = StaticBox("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->isTrigger = true;
    zoneLog = zone->gameObject()->AddComponent<EventLog>();
    mover = scene().CreateObject("Mover");
    mover->transform().SetPosition(Vector3(0, 0, 10));
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    moverLog = mover->AddComponent<EventLog>();
    Step();
  }
  BoxCollider* zone = nullptr;
  EventLog* zoneLog = nullptr;
  SceneObject* mover = nullptr;
  EventLog* moverLog = nullptr;
};

TEST_F(TriggerTest, StayFiresEveryStepUntilExit) {
  mover->transform().SetPosition(Vector3(0, 0, 0));
  Step(10);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:Mover"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerStay:Mover"), 9);
  EXPECT_EQ(moverLog->Count("TriggerEnter:Zone"), 1);
  EXPECT_EQ(moverLog->Count("TriggerStay:Zone"), 9);
  mover->transform().SetPosition(Vector3(0, 0, 10));
  Step(3);
  EXPECT_EQ(zoneLog->Count("TriggerExit:Mover"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerStay:Mover"), 9);
  EXPECT_EQ(zoneLog->events.back(), "TriggerExit:Mover");
}

TEST_F(TriggerTest, ExitFiresWhenTheOtherSideGoesAway) {
  struct Case {
    const char* name;
    void (*leave)(Engine&, SceneObject*);
    int staysBeforeExit;  // a destroy happens at the end of the frame, after its step
  };
  const Case cases[] = {
      {"destroyed", [](Engine& e, SceneObject* o) { e.Destroy(o); }, 2},
      {"collider disabled", [](Engine&, SceneObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); }, 1},
      {"object deactivated", [](Engine&, SceneObject* o) { o->SetActive(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = scene().CreateObject(std::string("Visitor"));
    Ref<SceneObject> visitor(o);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>()->isKinematic = true;
    zoneLog->events.clear();
    Step(2);
    ASSERT_EQ(zoneLog->Count("TriggerEnter:Visitor"), 1);
    c.leave(engine, o);
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Visitor"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Visitor"), c.staysBeforeExit);
    if (visitor) engine.DestroyImmediate(visitor.get());
  }
}

TEST_F(TriggerTest, CallbacksThatDisableOrDestroyCollidersMidDeliveryAreSafe) {
  // Two visitors enter in the same step; the first one's callback switches the zone off and
  // destroys the first visitor outright.
  SceneObject* a = scene().CreateObject("A");
  a->AddComponent<BoxCollider>();
  a->AddComponent<Rigidbody>()->isKinematic = true;
  a->AddComponent<ZoneBreaker>()->destroySelf = true;
  SceneObject* b = scene().CreateObject("B");
  b->AddComponent<BoxCollider>();
  b->AddComponent<Rigidbody>()->isKinematic = true;
  auto* breaker = b->AddComponent<ZoneBreaker>();
  Step(3);
  EXPECT_FALSE(zone->enabled());
  EXPECT_EQ(zoneLog->Count("TriggerEnter:A") + zoneLog->Count("TriggerEnter:B"), 1);
  EXPECT_LE(breaker->exits, 1);
  // Back on: B enters and its breaker switches the zone off again, which ends the pair.
  const int exitsBefore = breaker->exits;
  zone->SetEnabled(true);
  Step(2);
  EXPECT_FALSE(zone->enabled());
  EXPECT_EQ(breaker->exits, exitsBefore + 1);
}

TEST_F(TriggerTest, StaticCollidersInAStaticTriggerReportNothing) {
  StaticBox("Rock", Vector3(0, 0, 0), Vector3(1, 1, 1));
  Step(3);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:Rock"), 0);
}

class CollisionTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Physics::SetGravity(Vector3());
    wall = StaticBox("Wall", Vector3(0, 0, 5), Vector3(10, 10, 1));
    wallLog = wall->gameObject()->AddComponent<EventLog>();
  }
  /// A 10 kg box 1 m in front of the wall moving at `speed` towards it.
  Rigidbody* Shoot(float speed) {
    Rigidbody* b = DynamicBox("Box", Vector3(0, 0, 3.4f), Vector3(1, 1, 1), 10);
    b->SetVelocity(Vector3(0, 0, speed));
    log = b->gameObject()->AddComponent<EventLog>();
    return b;
  }
  BoxCollider* wall = nullptr;
  EventLog* wallLog = nullptr;
  EventLog* log = nullptr;
};

TEST_F(CollisionTest, ImpactSpeedIsTheSpeedBeforeTheContactStep) {
  for (float speed : {4.9f, 5.0f}) {
    SCOPED_TRACE(speed);
    Rigidbody* b = Shoot(speed);
    for (int i = 0; i < 30 && log->collisions.empty(); ++i) Step();
    ASSERT_FALSE(log->collisions.empty());
    const Collision& c = log->collisions.front();
    EXPECT_EQ(log->kinds.front(), "Enter");
    EXPECT_NEAR(c.relativeVelocity.magnitude(), speed, 1e-4f);
    EXPECT_EQ(c.relativeVelocity.magnitude() >= 5.0f, speed >= 5.0f);
    // The other side moves away from this one: the wall sees the box coming at it.
    EXPECT_LT(c.relativeVelocity.z, 0);
    EXPECT_GT(wallLog->collisions.front().relativeVelocity.z, 0);
    engine.DestroyImmediate(b->gameObject());
    wallLog->collisions.clear();
    wallLog->kinds.clear();
    Step(2);
  }
}

TEST_F(CollisionTest, ImpulseIsInNewtonSecondsAndPushesTheReceiver) {
  Rigidbody* box = Shoot(5);
  Vector3 total;
  for (int i = 0; i < 40; ++i) {
    Step();
    for (size_t k = 0; k < log->collisions.size(); ++k) total += log->collisions[k].impulse;
    log->collisions.clear();
  }
  // The impulses the wall gave add up to the box's change of momentum (10 kg from 5 m/s),
  // pointing away from the wall.
  const float momentumChange = 10.0f * (box->velocity().z - 5.0f);
  EXPECT_LT(total.z, -45.0f);
  EXPECT_NEAR(total.z, momentumChange, 0.01f * std::fabs(momentumChange));
  EXPECT_NEAR(total.x, 0, 0.05f);
}

TEST_F(CollisionTest, ContactsDescribeTheOtherSideAndPointAtTheReceiver) {
  Shoot(3);
  for (int i = 0; i < 30 && log->collisions.empty(); ++i) Step();
  ASSERT_FALSE(log->collisions.empty());
  ASSERT_FALSE(wallLog->collisions.empty());
  const Collision& onBox = log->collisions.front();
  EXPECT_EQ(onBox.collider, wall);
  EXPECT_EQ(onBox.rigidbody, nullptr);
  EXPECT_EQ(onBox.gameObject, wall->gameObject());
  ASSERT_GT(onBox.contactCount, 0);
  for (const ContactPoint& p : onBox.contacts()) {
    EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f);  // from the wall towards the box
    EXPECT_NEAR(p.point.z, 4.5f, 0.05f);
    EXPECT_EQ(p.otherCollider, wall);
  }
  const Collision& onWall = wallLog->collisions.front();
  EXPECT_EQ(onWall.gameObject->name(), "Box");
  EXPECT_NE(onWall.rigidbody, nullptr);
  EXPECT_NEAR(onWall.GetContact(0).normal.z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RestingContactStaysEachStepAndExitsWhenLifted) {
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  Rigidbody* b = DynamicBox("Crate", Vector3(0, 0.5f, 0));
  auto* log = b->gameObject()->AddComponent<EventLog>();
  Step(20);
  EXPECT_EQ(log->Count("CollisionEnter:Floor"), 1);
  EXPECT_GE(log->Count("CollisionStay:Floor"), 15);
  const int stays = log->Count("CollisionStay:Floor");
  Step(5);
  EXPECT_EQ(log->Count("CollisionStay:Floor"), stays + 5);
  b->SetPose(Vector3(0, 5, 0), Quaternion::identity());
  Step(1);
  EXPECT_EQ(log->Count("CollisionExit:Floor"), 1);
}

TEST_F(PhysicsTest, ChildCollidersReportToTheirObjectAndTheBodyObject) {
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  SceneObject* car = scene().CreateObject("Car");
  car->transform().SetPosition(Vector3(0, 1, 0));
  auto* body = car->AddComponent<Rigidbody>();
  body->mass = 100;
  auto* carLog = car->AddComponent<EventLog>();
  SceneObject* bumper = scene().CreateObject("Bumper", &car->transform());
  bumper->transform().SetLocalPosition(Vector3(0, -0.5f, 0));
  bumper->AddComponent<BoxCollider>();
  auto* bumperLog = bumper->AddComponent<EventLog>();
  Step(40);
  EXPECT_EQ(carLog->Count("CollisionEnter:Floor"), 1);
  EXPECT_EQ(bumperLog->Count("CollisionEnter:Floor"), 1);
  ASSERT_FALSE(carLog->collisions.empty());
  EXPECT_EQ(carLog->collisions.front().thisCollider, bumper->GetComponent<BoxCollider>());
  EXPECT_EQ(bumper->GetComponent<BoxCollider>()->attachedRigidbody(), body);
}

TEST_F(PhysicsTest, ABodyKeptAcrossASceneLoadKeepsFalling) {
  engine.RegisterSceneBuilder("Next", [](Scene& s) {
    s.CreateObject("Floor")->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
    return true;
  });
  Rigidbody* b = DynamicSphere("Kept", Vector3(0, 20, 0));
  engine.DontDestroyOnLoad(b->gameObject());
  Step(5);
  ASSERT_TRUE(engine.LoadScene("Next"));
  Step(150);
  // Worlds are per scene: the kept body moved to the persistent scene's world and kept falling
  // there (the new scene's floor lives in the active scene's world).
  EXPECT_EQ(b->gameObject()->scene(), &engine.persistentScene());
  EXPECT_LT(b->transform().position().y, 0);
  EXPECT_NEAR(b->velocity().y, -9.81f * 155 * 0.02f, 0.5f);
}

TEST_F(PhysicsTest, AStepsFixedUpdateRunsBeforeItsCallbacks) {
  // StepMover moves its object into the zone from FixedUpdate; the entry arrives in that step.
  StaticBox("Zone", Vector3(), Vector3(2, 2, 2))->isTrigger = true;
  SceneObject* o = scene().CreateObject("Probe");
  o->transform().SetPosition(Vector3(0, 0, 10));
  o->AddComponent<BoxCollider>();
  o->AddComponent<Rigidbody>()->isKinematic = true;
  auto* log = o->AddComponent<EventLog>();
  auto* mover = o->AddComponent<StepMover>();
  mover->log = log;
  Step();
  ASSERT_EQ(log->events.size(), 2u);
  EXPECT_EQ(log->events[0], "FixedUpdate");
  EXPECT_EQ(log->events[1], "TriggerEnter:Zone");
}

}  // namespace
}  // namespace dj
