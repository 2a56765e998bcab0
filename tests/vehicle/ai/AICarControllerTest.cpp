// The AI driver on the sample car: waypoint loops and laps, chasing and following a tagged
// target, brake zones, backing out when stuck, the sensor rays, the input formulas and the
// scene manager's registry of AI vehicles.
#include "AIDriverFixture.h"
#include "platform/nav/NavMeshAgent.h"

namespace dj::test {
namespace {

using Mode = ZVK_AICarController::NavigationMode;

TEST_F(AIDriverFixture, DrivesTheWaypointLoopAndCountsLaps) {
  Floor();
  // A 120 m square ahead of the car, driven anticlockwise seen from above... any way round.
  ZVK_AIWaypointsContainer* loop = Waypoints({{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}}, 50, 12);
  ZVK_AICarController* ai = AICar({0, 0.02f, 10}, Mode::FollowWaypoints);
  ASSERT_NE(ai, nullptr) << Errors();
  EXPECT_EQ(ai->waypointsContainer.get(), loop);  // found in the scene
  ASSERT_NE(ai->navigator(), nullptr);
  EXPECT_EQ(ai->navigator()->gameObject()->name(), "Navigator");
  EXPECT_TRUE(car->externalController);
  ai->stopAfterLap = true;
  ai->stopLap = 1;

  float top = 0;
  for (int i = 0; i < 60 * 50 && ai->lap < 1; ++i) {
    Frames(1);
    top = std::max(top, car->speed);
  }
  EXPECT_EQ(ai->lap, 1) << "passed " << ai->totalWaypointPassed;
  EXPECT_EQ(ai->totalWaypointPassed, 4);
  EXPECT_EQ(ai->currentWaypointIndex, 0);
  EXPECT_GT(top, 25.0f);
  // After its last lap the driver holds the car.
  Seconds(10);
  EXPECT_EQ(ai->handbrakeInput, 1);
  EXPECT_EQ(ai->throttleInput, 0);
  EXPECT_LT(Kmh(*car), 3.0f);
}

TEST_F(AIDriverFixture, WaypointReachedOnlyStrictlyInsideAndOffCentre) {
  Floor();
  struct Case {
    Vector3 waypoint;  // the car's AI sits at the origin
    float radius;
    bool reached;
  } cases[] = {
      {{0, 0, 5}, 10, true},
      {{0, 0, 10}, 10, false},  // on the edge
      {{0, 0, 0}, 10, false},   // exactly on the centre
      {{0, 0, 30}, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waypoint.z);
    FreshScene();
    Floor();
    Waypoints({c.waypoint, {0, 0, 200}}, 240, c.radius);
    ZVK_AICarController* ai = AICar({0, 0, 0}, Mode::FollowWaypoints, false);
    ASSERT_NE(ai, nullptr);
    car->Rigid()->isKinematic = true;  // held exactly in place
    car->transform().SetPosition({0, 0, 0});
    ai->FixedUpdate();
    EXPECT_EQ(ai->totalWaypointPassed, c.reached ? 1 : 0);
  }
}

TEST_F(AIDriverFixture, MissingWaypointDataHoldsTheCarAndLogs) {
  Floor();
  ZVK_AICarController* ai = AICar({0, 0.02f, 0}, Mode::FollowWaypoints);
  ASSERT_NE(ai, nullptr);
  Seconds(0.1f);
  EXPECT_TRUE(log.Has(Log::Level::Error, "Waypoints Container Couldn't Found!"));
  EXPECT_EQ(car->handbrakeInput, 1);
  EXPECT_EQ(car->throttleInput, 0);

  ai->waypointsContainer = Waypoints({});
  log.Clear();
  Seconds(0.1f);
  EXPECT_TRUE(log.Has(Log::Level::Error, "Waypoints Container Doesn't Have Any Waypoints!"));
  EXPECT_EQ(car->handbrakeInput, 1);
}

TEST_F(AIDriverFixture, ChasesTheNearestTaggedObject) {
  Floor();
  SceneObject* near = Tagged("Near", {50, 0.5f, 70});
  Tagged("Far", {-100, 0.5f, 100});
  Tagged("Other tag", {5, 0.5f, 20}, "Untagged");
  ZVK_AICarController* ai = AICar({0, 0.02f, 0}, Mode::ChaseTarget);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->handbrakeInput, 0);
  Seconds(1.2f);  // the area search runs once a second
  ASSERT_EQ(ai->targetChase.get(), near);
  EXPECT_EQ(ai->targetsInZone.size(), 2u);
  const float start = Distance(near);
  float closest = start;
  for (int i = 0; i < 15 * 50; ++i) {
    Frames(1);
    closest = std::min(closest, Distance(near));
  }
  EXPECT_LT(closest, 8.0f) << "from " << start;
}

TEST_F(AIDriverFixture, FollowsATargetAtADistance) {
  Floor();
  SceneObject* target = Tagged("Lead", {0, 0.5f, 20});
  ZVK_AICarController* ai = AICar({0, 0.02f, 0}, Mode::FollowTarget);
  ASSERT_NE(ai, nullptr);
  Seconds(2);
  // Nearer than the follow distance: held where it is.
  EXPECT_EQ(ai->handbrakeInput, 1);
  EXPECT_LT(Kmh(*car), 2.0f);
  EXPECT_FALSE(ai->reversingNow());

  // The lead moves away: the car comes after it and stops short of it. (Its brakes come on
  // inside the follow distance only, so the approach speed is kept moderate.)
  ai->limitSpeed = true;
  ai->maximumSpeed = 45;
  target->transform().SetPosition({0, 0.5f, 150});
  float top = 0;
  for (int i = 0; i < 30 * 50; ++i) {
    Frames(1);
    top = std::max(top, car->speed);
  }
  EXPECT_GT(top, 20.0f);
  EXPECT_LT(Kmh(*car), 3.0f);
  EXPECT_GT(Distance(target), 8.0f);
  EXPECT_LT(Distance(target), 32.0f);
}

TEST_F(AIDriverFixture, BrakeZoneSlowsTheCar) {
  Floor();
  Waypoints({{0, 0, 190}}, 240, 5);
  SceneObject* zone = Block("Brake Zone", {0, 1, 120}, {10, 2, 10})->gameObject();
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* brake = zone->AddComponent<ZVK_AIBrakeZone>();
  brake->targetSpeed = 30;
  brake->distance = 100;
  SceneObject* zones = scene().CreateObject("Brake Zones");
  auto* container = zones->AddComponent<ZVK_AIBrakeZonesContainer>();
  (void)container;

  ZVK_AICarController* ai = AICar({0, 0.02f, -150}, Mode::FollowWaypoints);
  ASSERT_NE(ai, nullptr);
  float before = 0, inside = 0;
  for (int i = 0; i < 40 * 50 && car->transform().position().z < 125; ++i) {
    Frames(1);
    const float z = car->transform().position().z;
    if (z < 60) before = std::max(before, car->speed);
    if (z > 115) inside = std::max(inside, car->speed);
  }
  ASSERT_GT(car->transform().position().z, 105) << "did not reach the zone";
  EXPECT_EQ(ai->targetBrake.get(), brake);
  EXPECT_GT(before, 60.0f);
  EXPECT_LT(inside, 40.0f);
}

TEST_F(AIDriverFixture, BacksOutWhenStuckAgainstAWall) {
  Floor();
  Block("Wall", {0, 2, 8}, {400, 4, 1});  // no way round
  Waypoints({{0, 0, 60}}, 240, 5);
  ZVK_AICarController* ai = AICar({0, 0.02f, 0}, Mode::FollowWaypoints, false);
  ASSERT_NE(ai, nullptr);
  bool reversed = false;
  float stuckZ = 0, leastZ = 1e9f;
  float firstReverse = -1;
  for (int i = 0; i < 10 * 50; ++i) {
    Frames(1);
    if (ai->reversingNow() && !reversed) {
      reversed = true;
      stuckZ = car->transform().position().z;
      firstReverse = i * kStep;
    }
    if (reversed) leastZ = std::min(leastZ, car->transform().position().z);
  }
  ASSERT_TRUE(reversed);
  EXPECT_GT(firstReverse, 2.0f);  // two seconds stuck first
  EXPECT_LT(leastZ, stuckZ - 1.0f) << "did not back away";
  EXPECT_FALSE(ai->reversingNow() && ai->resetTime() >= 4);
}

TEST_F(AIDriverFixture, SensorRaysSteerAwayFromObstacles) {
  // Small spheres in the path of single rays: each centre 0.1 m beyond the wanted hit
  // distance along that ray.
  struct Hit {
    int angle;
    float fraction;  // of the 3 m ray
  };
  struct Case {
    const char* name;
    std::vector<Hit> hits;
    float rayInput;
    bool raycasting;
  } cases[] = {
      {"+30 at half", {{30, 0.5f}}, -0.5f, true},
      {"+10 at a quarter, -30 at half", {{10, 0.25f}, {-30, 0.5f}}, -0.25f, true},
      {"0 alone", {{0, 0.5f}}, 0, true},
      {"nothing", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshScene();
    Floor();
    Waypoints({{0, 0, 100}});
    ZVK_AICarController* ai = AICar({0, 0, 0}, Mode::FollowWaypoints);
    ASSERT_NE(ai, nullptr);
    car->Rigid()->isKinematic = true;
    const Vector3 origin = car->transform().TransformPoint(ai->rayOrigin);
    for (const Hit& h : c.hits) {
      const Vector3 dir = Quaternion::AngleAxis(static_cast<float>(h.angle), Vector3::up()) * Vector3::forward();
      SceneObject* s = scene().CreateObject("Obstacle");
      s->transform().SetPosition(origin + dir * (3 * h.fraction + 0.1f));
      s->AddComponent<SphereCollider>()->radius = 0.1f;
    }
    ai->FixedUpdate();
    EXPECT_NEAR(ai->rayInput(), c.rayInput, 0.02f);
    EXPECT_EQ(ai->raycasting(), c.raycasting);
    EXPECT_EQ(ai->obstacle.get() != nullptr, c.raycasting);
  }
}

// The input formulas at a fixed speed: the car is held kinematic, its speed field set, and one
// physics step of the driver run by hand.
TEST_F(AIDriverFixture, InputsAtGivenSpeedsAndDistances) {
  struct Case {
    const char* name;
    Mode mode;
    float speed;        // km/h
    float targetAhead;  // m, 0: no target
    float maxSpeed;
    float throttle, brake, handbrake;
  } cases[] = {
      {"chase below 90 %", Mode::ChaseTarget, 80, 100, 100, 1, 0, 0},
      {"chase at 95 %", Mode::ChaseTarget, 95, 100, 100, 0.5f, 0, 0},
      {"chase at the limit", Mode::ChaseTarget, 100, 100, 100, 0, 0, 0},
      {"follow, close at 40 km/h", Mode::FollowTarget, 40, 20, 200, 0, 1, 0},
      {"follow, close at 3 km/h", Mode::FollowTarget, 3, 20, 200, 0, 0, 1},
      {"follow, far", Mode::FollowTarget, 20, 150, 200, 1, 0, 0},
      {"chase without target", Mode::ChaseTarget, 0, 0, 100, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshScene();
    Floor();
    if (c.targetAhead > 0) Tagged("Target", {0, 0.5f, c.targetAhead});
    ZVK_AICarController* ai = AICar({0, 0, 0}, c.mode, false);
    ASSERT_NE(ai, nullptr);
    car->Rigid()->isKinematic = true;
    ai->limitSpeed = true;
    ai->maximumSpeed = c.maxSpeed;
    Frames(1);
    if (c.targetAhead > 0) {
      ai->targetsInZone.clear();
      ai->targetChase = scene().FindByPath("Target");
    }
    car->speed = c.speed;
    car->direction = 1;
    ai->FixedUpdate();
    EXPECT_NEAR(ai->throttleInput, c.throttle, 1e-3f);
    EXPECT_NEAR(ai->brakeInput, c.brake, 1e-3f);
    EXPECT_NEAR(ai->handbrakeInput, c.handbrake, 1e-3f);
  }
}

TEST_F(AIDriverFixture, SceneManagerRegistersAIVehiclesButNotAsPlayer) {
  Floor();
  Waypoints({{0, 0, 100}});
  ZVK_CarControllerV4* player = SpawnCar({20, 0.02f, 0});
  ASSERT_NE(player, nullptr);
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  manager->RegisterPlayer(player);
  ZVK_AICarController* ai = AICar({0, 0.02f, 0}, Mode::FollowWaypoints);
  ASSERT_NE(ai, nullptr);
  manager->RegisterPlayer(player);
  auto listed = [&] {
    return std::count(manager->allVehicles.begin(), manager->allVehicles.end(), car);
  };
  EXPECT_EQ(listed(), 1);

  ai->SetEnabled(false);
  EXPECT_EQ(listed(), 0);
  EXPECT_FALSE(car->externalController);
  ai->SetEnabled(true);
  EXPECT_EQ(listed(), 1);
  EXPECT_TRUE(car->externalController);
  EXPECT_EQ(manager->activePlayerVehicle.get(), player);
}

}  // namespace
}  // namespace dj::test
