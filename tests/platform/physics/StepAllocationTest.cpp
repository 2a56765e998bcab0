// A physics step makes no heap allocation once warmed up, counted at the malloc level so
// Bullet's own allocations count too: a driving vehicle, and bodies resting on each other
// and inside a trigger (the contact and trigger pairs are gathered and ordered each step).
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "ChassisRig.h"
#include "platform/core/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace dj {

/// Counts stay callbacks without allocating.
class StayCounter : public Component {
  DJ_TYPE(StayCounter, Component)
 public:
  int contacts = 0, triggers = 0;
  void OnCollisionStay(const Collision&) override { ++contacts; }
  void OnTriggerStay(Collider&) override { ++triggers; }
};
DJ_REGISTER(StayCounter) {}

namespace {

// A counter that missed allocations would let every zero-allocation check pass.
TEST(StepAllocation, TheCounterSeesEveryKindOfAllocationOnItsThreadOnly) {
  test::AllocationCounter counter;
  counter.Start();
  void* a = std::malloc(40);
  void* b = std::calloc(2, 16);
  a = std::realloc(a, 400);
  auto* c = new std::vector<int>(10);
  std::thread([] { std::free(std::malloc(64)); }).join();  // another thread: not counted
  counter.Stop();
  void* after = std::malloc(8);  // stopped: not counted
  EXPECT_GE(counter.count(), 5);  // malloc, calloc, realloc, the vector and its buffer
  EXPECT_LE(counter.count(), 7);  // (the thread's own start-up may count once or twice)
  EXPECT_GE(counter.bytes(), 40u + 32u + 400u + 40u);
  std::free(after);
  std::free(a);
  std::free(b);
  delete c;
}

TEST(StepAllocation, ADrivingVehicleStepsWithoutAllocating) {
  Engine engine;
  PhysicsModule physics(engine);
  testrig::BuildGround(engine.activeScene());
  testrig::Chassis c = testrig::BuildChassis(engine.activeScene(), Vector3(0, testrig::ChassisSpec().RestHeight(), 0));
  c.SetMotor(0, 400);
  c.SetSteer(8);
  PhysicsWorld& world = engine.activeScene().Extension<PhysicsWorld>();
  for (int i = 0; i < 50; ++i) {
    world.Step(0.02f);
    world.DeliverEvents();
  }
  test::AllocationCounter counter(8);
  counter.Start();
  for (int i = 0; i < 50; ++i) {
    c.SetBrake(i > 25 ? 150.0f : 0.0f);  // braking and driving, wheels at the grip limit
    world.Step(0.02f);
    world.DeliverEvents();
  }
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << counter.Traces();
  EXPECT_GT(c.body->velocity().magnitude(), 0.5f);
}

// Resting contacts are where the pairs to order are many and steady: a row of boxes on
// the ground (more pairs than one insertion run), a second layer on top of them and a
// trigger that a few of them sit in.
TEST(StepAllocation, RestingBodiesAndTriggersStepWithoutAllocating) {
  Engine engine;
  PhysicsModule physics(engine);
  Scene& scene = engine.activeScene();
  testrig::BuildGround(scene);
  auto box = [&](const char* name, Vector3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    o->AddComponent<Rigidbody>()->mass = 1;
    return o->AddComponent<StayCounter>();
  };
  std::vector<StayCounter*> counters;
  for (int i = 0; i < 12; ++i) counters.push_back(box("Row", Vector3(1.5f * i, 0.5f, 0)));
  for (int i = 0; i < 4; ++i) counters.push_back(box("Top", Vector3(1.5f * i, 1.5f, 0)));
  SceneObject* zone = scene.CreateObject("Zone");
  zone->transform().SetPosition(Vector3(1.5f, 0.5f, 0));
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->size = Vector3(4, 2, 2);
  trigger->isTrigger = true;

  PhysicsWorld& world = scene.Extension<PhysicsWorld>();
  for (int i = 0; i < 25; ++i) {
    world.Step(0.02f);
    world.DeliverEvents();
  }
  for (StayCounter* c : counters) c->contacts = c->triggers = 0;
  test::AllocationCounter counter(8);
  counter.Start();
  for (int i = 0; i < 50; ++i) {
    world.Step(0.02f);
    world.DeliverEvents();
  }
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << counter.Traces();
  int contacts = 0, triggers = 0;
  for (StayCounter* c : counters) {
    contacts += c->contacts;
    triggers += c->triggers;
  }
  EXPECT_GE(contacts, 50 * 16) << "every box rests on something all the time";
  EXPECT_GE(triggers, 50 * 3) << "boxes resting in the trigger";
}

}  // namespace
}  // namespace dj
