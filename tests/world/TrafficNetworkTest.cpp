// The road network: spawners filling, waiting for a clear spawn point and replacing lost
// cars; checkpoints handing out limits and targets; stop zones, the traffic-light cycle and
// the checker zone holding and releasing cars.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TrafficFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "world/IntersectionScript.h"
#include "world/TaxiScript.h"
#include "world/carspawnerscript.h"

namespace dj::test {
namespace {

class Network : public TrafficTest {
 protected:
  /// A spawner at `position` (with a 3 × 3 × 6 m trigger volume when `volume`) making copies
  /// of a template car whose speed limit is `limit`, sent to a checkpoint 300 m ahead.
  carspawnerscript* Spawner(Vector3 position, int count, float interval, int limit, bool volume) {
    CarAIController* templ = Car("Traffic Car", {0, 0, 0}, 1, &engine.templateScene());
    templ->speedLimit = limit;
    SceneObject* target = Checkpoint("Far", position + Vector3{0, 1, 300}, -1)->gameObject();
    SceneObject* o = scene().CreateObject("Spawner");
    o->transform().SetPosition(position);
    if (volume) {
      auto* box = o->AddComponent<BoxCollider>();
      box->size = {3, 3, 6};
      box->isTrigger = true;
    }
    auto* s = o->AddComponent<carspawnerscript>();
    s->cars.emplace_back(templ->gameObject());
    s->numberOfCarsToSpawn = count;
    s->timeIntervalBetweenCarsInSeconds = interval;
    s->startingCheckpoint = target;
    s->distanceKeptMin = 3;
    s->distanceKeptMax = 5;
    s->recklessnessMin = 2;
    s->recklessnessMax = 4;
    return s;
  }
  int Cars() { return static_cast<int>(FindObjectsOfType<CarAIController>().size()); }
  Collider& BodyOf(CarAIController* car) { return *car->gameObject()->GetComponent<BoxCollider>(); }
};

TEST_F(Network, SpawnerFillsAtItsIntervalWithRandomisedDrivers) {
  Floor();
  carspawnerscript* s = Spawner({0, 0.1f, 0}, 3, 2, 30, false);
  Frames(1);
  EXPECT_EQ(Cars(), 1);
  for (auto [t, n] : {std::pair{1.8, 1}, {2.3, 2}, {4.3, 3}, {8.0, 3}}) {
    Seconds(t - Time::timeSinceLevelLoad());
    EXPECT_EQ(Cars(), n) << "at " << t << " s";
  }
  for (CarAIController* car : FindObjectsOfType<CarAIController>()) {
    EXPECT_GE(car->distanceFromObjects, 3);
    EXPECT_LE(car->distanceFromObjects, 5);
    EXPECT_GE(car->recklessnessThreshold, 2);  // 2..4, upper bound exclusive
    EXPECT_LT(car->recklessnessThreshold, 4);
    EXPECT_EQ(car->nextCheckpoint.get(), s->startingCheckpoint.get());
    EXPECT_TRUE(car->CheckPointSearch && car->isCarControlledByAI);
  }
  EXPECT_EQ(s->spawned(), 3);
}

// A car parked in the volume (limit 0) holds the next one back; the spawner looks every
// second and makes it within a second of the spawn point clearing.
TEST_F(Network, ParkedCarDelaysTheNextUntilTheSpawnPointIsClear) {
  Floor();
  carspawnerscript* s = Spawner({0, 0.1f, 0}, 2, 0.5f, 0, true);
  Seconds(5);
  EXPECT_EQ(Cars(), 1);
  EXPECT_FALSE(s->canSpawn);
  SceneObject* parked = s->lastSpawned();
  parked->GetComponent<Rigidbody>()->SetPose({30, 0.1f, 0}, Quaternion::identity());
  Seconds(1.1);
  EXPECT_EQ(Cars(), 2);
  EXPECT_NE(s->lastSpawned(), parked);
}

// With `respawn` the spawner keeps its count: a removed car and one that fell off the map
// (removed with a line) are both replaced.
TEST_F(Network, RespawnReplacesRemovedAndFallenCars) {
  Floor();
  carspawnerscript* s = Spawner({0, 0.1f, 0}, 2, 0.5f, 30, false);
  s->respawn = true;
  Seconds(2);
  ASSERT_EQ(Cars(), 2);
  Destroy(s->lastSpawned());
  Seconds(2.5);
  EXPECT_EQ(Cars(), 2);
  SceneObject* faller = s->lastSpawned();
  faller->GetComponent<Rigidbody>()->SetPose({500, -80, 0}, Quaternion::identity());
  Ref<SceneObject> gone = faller;
  Seconds(3);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(log.Contains("removed: it left the map."));
  EXPECT_EQ(Cars(), 2);
}

TEST_F(Network, UnusableSpawnerListsLogOnceAndSpawnNothing) {
  struct Case { bool withTemplate; const char* line; } cases[] = {
      {false, "carspawnerscript.cars is empty"}, {true, "carspawnerscript.cars[0] has no CarAIController; skipped"}};
  for (const Case& c : cases) {
    FreshScene();
    log.Clear();
    SceneObject* o = scene().CreateObject("Spawner");
    auto* s = o->AddComponent<carspawnerscript>();
    s->numberOfCarsToSpawn = 3;
    if (c.withTemplate) s->cars.emplace_back(Block("Not A Car", {0, 0, 0}, {1, 1, 1}, &engine.templateScene()));
    size_t roots = scene().rootObjects().size();
    Seconds(3);
    EXPECT_EQ(scene().rootObjects().size(), roots) << c.line;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << Problems();
    EXPECT_TRUE(log.Contains(c.line)) << Problems();
  }
}

// Checkpoints react only to the cars driving to them; −1 keeps the car's limit; a taxi
// follows its route and stops at the route's end; a taxi without a route drives on like
// traffic.
TEST_F(Network, CheckpointsHandOutLimitsAndTargets) {
  SceneObject* a = Checkpoint("A", {0, 0, 0}, 40)->gameObject();
  SceneObject* b = Checkpoint("B", {0, 0, 50}, -1)->gameObject();
  SceneObject* c = Checkpoint("C", {0, 0, 100}, 25)->gameObject();
  a->GetComponent<CheckpointScript>()->nextCheckpoints = {b, {}};  // the empty entry goes before the first frame
  b->GetComponent<CheckpointScript>()->nextCheckpoints = {c};
  Frames(1);
  EXPECT_EQ(a->GetComponent<CheckpointScript>()->nextCheckpoints.size(), 1u) << "empty entries dropped";

  CarAIController* car = Car("Car", {0, 0, -200});
  car->speedLimit = 10;
  car->nextCheckpoint = b;
  a->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(car));  // not its target
  EXPECT_EQ(car->speedLimit, 10);
  EXPECT_EQ(car->nextCheckpoint.get(), b);
  b->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(car));  // −1: limit kept
  EXPECT_EQ(car->speedLimit, 10);
  EXPECT_EQ(car->nextCheckpoint.get(), c);
  c->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(car));  // no successors: keeps C
  EXPECT_EQ(car->speedLimit, 25);
  EXPECT_EQ(car->nextCheckpoint.get(), c);

  CarAIController* cab = Car("Cab", {20, 0, -200});
  cab->taxiMode = true;
  auto* taxi = cab->gameObject()->AddComponent<TaxiScript>();
  cab->nextCheckpoint = a;
  a->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(cab));  // no route yet: as traffic
  EXPECT_EQ(cab->nextCheckpoint.get(), b);
  taxi->bestRoute = {c, a, b};
  cab->nextCheckpoint = a;
  a->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(cab));
  EXPECT_EQ(cab->nextCheckpoint.get(), b);
  EXPECT_EQ(cab->speedLimit, 40);
  b->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(cab));  // the end: stop here
  EXPECT_EQ(cab->speedLimit, 0);
  EXPECT_EQ(cab->nextCheckpoint.get(), b);
  taxi->bestRoute = {a, b};
  cab->nextCheckpoint = c;
  c->GetComponent<CheckpointScript>()->OnTriggerEnter(BodyOf(cab));  // off the route: its first entry
  EXPECT_EQ(cab->nextCheckpoint.get(), a);
}

// A car drives into a red stop zone and waits; the light turns green after the other
// zone's phase, the car goes on, and the zone stays green while the car is still in it.
TEST_F(Network, WaitsAtRedAndGoesOnGreen) {
  Floor();
  CarAIController* car = Car("Car", {0, 0.1f, -100});
  car->nextCheckpoint = Checkpoint("Far", {0, 1, 250}, 30)->gameObject();
  car->speedLimit = 30;
  StopScript* mine = Zone<StopScript>("Stop Mine", {0, 1, -60}, {6, 3, 6});
  StopScript* other = Zone<StopScript>("Stop Other", {40, 1, 0}, {6, 3, 6});
  SceneObject* lights = scene().CreateObject("Junction");
  auto* junction = lights->AddComponent<IntersectionScript>();
  junction->stops = {mine->gameObject(), other->gameObject()};
  junction->wait = 14;
  Frames(1);
  EXPECT_FALSE(other->stop);  // the second entry's phase comes first
  EXPECT_TRUE(mine->stop);
  Seconds(13);
  EXPECT_LT(Speed(car), 1.0f);
  EXPECT_GT(Z(car), -66);
  EXPECT_LT(Z(car), -54);
  EXPECT_FALSE(car->CheckPointSearch);
  Seconds(1.5);
  EXPECT_FALSE(mine->stop);
  EXPECT_TRUE(other->stop);
  Seconds(1.5);
  EXPECT_TRUE(car->CheckPointSearch);
  EXPECT_GT(Speed(car), 5.0f);
  Seconds(14);  // the car left long ago: the other zone's turn again
  EXPECT_GT(Z(car), -40);
  EXPECT_FALSE(other->stop);
}

// The phase timing on a single zone: green for `wait`, longer while an AI car is inside
// (checked every 0.1 s), red for exactly one frame between phases; the lights change colour.
TEST_F(Network, LightCycleOnOneZoneHoldsGreenWhileOccupied) {
  Floor();
  StopScript* zone = Zone<StopScript>("Stop", {0, 1, 0}, {6, 3, 6});
  auto* renderer = zone->gameObject()->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(static_cast<Material*>(Resources::Add("Test/Light", std::make_unique<Material>())));
  auto* junction = scene().CreateObject("Junction")->AddComponent<IntersectionScript>();
  junction->stops = {zone->gameObject()};
  junction->wait = 1;
  Frames(1);
  EXPECT_FALSE(zone->stop);
  EXPECT_EQ(renderer->material()->color(), Color(0, 1, 0, 1));
  int closedFrames = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    if (zone->stop) ++closedFrames;
  }
  EXPECT_EQ(closedFrames, 2) << "one closed frame after each of the 1 s phases ending in 3 s";
  // An AI car sitting in the zone keeps it green past `wait`.
  CarAIController* car = Car("Car", {0, 0.1f, 0});
  car->speedLimit = 0;
  Seconds(4);
  EXPECT_FALSE(zone->stop);
  EXPECT_GT(zone->priority, 0);
  car->gameObject()->GetComponent<Rigidbody>()->SetPose({30, 0.1f, 0}, Quaternion::identity());
  bool closed = false;
  for (int i = 0; i < 12 && !closed; ++i) {
    Frames(1);
    closed = zone->stop;
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(renderer->material()->color(), Color(1, 0, 0, 1));
}

// A car standing in the green zone holds it for `maxGreen` at most, not for as long as it
// stays; then every zone is red for `clearance` before the next road's turn, and the cycle
// comes back round to the occupied road.
TEST_F(Network, MaxGreenEndsAnOccupiedPhaseThenAllRedForTheClearance) {
  Floor();
  StopScript* a = Zone<StopScript>("Stop A", {40, 1, 0}, {6, 3, 6});
  StopScript* b = Zone<StopScript>("Stop B", {0, 1, 0}, {6, 3, 6});
  CarAIController* car = Car("Car", {0, 0.1f, 0});
  car->speedLimit = 0;
  auto* junction = scene().CreateObject("Junction")->AddComponent<IntersectionScript>();
  junction->stops = {a->gameObject(), b->gameObject()};
  junction->wait = 1;
  junction->maxGreen = 3;
  junction->clearance = 2;
  // Each change of either light: (seconds since the first frame, zone, open). Every wait
  // ends on a frame boundary, so the changes drift by a frame or two per phase.
  struct Change { double t; char zone; bool open; };
  std::vector<Change> changes;
  bool wasA = false, wasB = false;
  for (int i = 0; i < 60 * 11; ++i) {
    Frames(1);
    const double t = i / 60.0;
    if (!a->stop != wasA) changes.push_back({t, 'A', wasA = !a->stop});
    if (!b->stop != wasB) changes.push_back({t, 'B', wasB = !b->stop});
    EXPECT_FALSE(!a->stop && !b->stop) << "two roads green at " << t << " s";
  }
  const std::vector<Change> expected = {{0, 'B', true}, {3, 'B', false}, {5, 'A', true}, {6, 'A', false},
                                        {8, 'B', true}};
  ASSERT_GE(changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].zone, expected[i].zone) << i;
    EXPECT_EQ(changes[i].open, expected[i].open) << i;
    EXPECT_NEAR(changes[i].t, expected[i].t, 0.25) << "change " << i << " of zone " << expected[i].zone;
  }
  EXPECT_GT(b->priority, 0) << "the car was still in B when its green ended";
}

// When the light turns red, a car already across the stop line (driving to a checkpoint in
// the junction) drives on out; the car behind it, still short of the line, is held.
TEST_F(Network, ClosingLetsTheCarPastTheLineClearTheJunction) {
  Floor();
  SceneObject* exit = Checkpoint("Exit", {0, 1, 60}, 20)->gameObject();
  SceneObject* line = Checkpoint("Line", {0, 1, 7}, 20, {exit})->gameObject();
  auto* zone = Zone<StopScript>("Stop", {0, 1, 0}, {3, 3, 14});
  zone->stop = false;
  CarAIController* across = Car("Across", {0, 0.1f, 5});
  across->nextCheckpoint = exit;
  CarAIController* behind = Car("Behind", {0, 0.1f, -2});
  behind->nextCheckpoint = line;
  across->speedLimit = behind->speedLimit = 20;
  Frames(2);
  zone->Close();
  Seconds(3);
  EXPECT_TRUE(zone->stop);
  EXPECT_GT(Z(across), 12) << "held in the junction";
  EXPECT_TRUE(across->CheckPointSearch);
  EXPECT_FALSE(behind->CheckPointSearch);
  EXPECT_LT(Z(behind), 2);
  EXPECT_FALSE(zone->LetThrough(behind));
}

TEST_F(Network, JunctionWithoutStopZonesLogsAndIdles) {
  auto* junction = scene().CreateObject("Junction")->AddComponent<IntersectionScript>();
  junction->stops = {scene().CreateObject("Not A Zone")};
  Frames(5);
  EXPECT_TRUE(junction->scripts().empty());
  EXPECT_EQ(log.Count(Log::Level::Warning), 2) << Problems();
  EXPECT_TRUE(log.Contains("IntersectionScript has no stop zones"));
}

TEST_F(Network, CheckerClosesItsZonesWhileACarIsInside) {
  Floor();
  StopScript* a = Zone<StopScript>("A", {50, 1, 0}, {4, 2, 4});
  StopScript* b = Zone<StopScript>("B", {60, 1, 0}, {4, 2, 4});
  a->stop = b->stop = false;
  auto* checker = Zone<CheckerScript>("Checker", {0, 1, 0}, {6, 3, 6});
  checker->stopScripts = {a, b};
  SceneObject* bystander = Block("Not A Car", {0, 1, 0}, {1, 1, 1});
  bystander->AddComponent<Rigidbody>()->isKinematic = true;
  Frames(5);
  EXPECT_FALSE(a->stop || b->stop) << "only AI cars count";
  CarAIController* car = Car("Car", {0, 0.1f, 0});
  car->speedLimit = 0;
  Frames(5);
  EXPECT_TRUE(a->stop && b->stop);
  car->gameObject()->GetComponent<Rigidbody>()->SetPose({-30, 0.1f, 0}, Quaternion::identity());
  Frames(5);
  EXPECT_FALSE(a->stop || b->stop);
}

}  // namespace
}  // namespace dj::test
