// On the test track: the sample car crashed into a wall is dented and a repair restores
// it; a repair station repairs the car that drives in, a fuel station refuels the car
// standing in it, a teleporter moves it.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "damage/ZVK_Stations.h"
#include "platform/physics/BoxCollider.h"

namespace dj::test {
namespace {

// Drives the sample car on the loaded test track into a wall or through trigger zones and measures
// what happens to its body, fuel or position. SetUp finds the car by its Player tag, lets it
// settle for a second and copies the shell's vertices while they are undamaged. Displacement
// compares the mesh now on show with that copy, so it must read 0 after a full repair. Loops that
// wait for an event have a frame limit, so a missed event ends in a failed check and not a hang.
class OnTrack : public DamageFixture {
 protected:
  void SetUp() override {
    DamageFixture::SetUp();
    ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    SceneObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    car = player->GetComponent<ZVK_CarControllerV4>();
    ASSERT_NE(car, nullptr);
    Seconds(1);
    shell = car->transform().Find("Body/Shell")->gameObject()->GetComponent<MeshFilter>();
    ASSERT_NE(shell, nullptr);
    clean = shell->sharedMesh->vertices;
  }
  // A trigger box lets the car pass and reports it to the station on the same object; a solid one
  // serves as the wall.
  SceneObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger) {
    SceneObject* o = engine.activeScene().CreateObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  /// Drives full throttle into a wall 30 m ahead; returns the impact speed (km/h).
  float Crash() {
    const Vector3 ahead = car->transform().position() + car->transform().forward() * 30;
    Box("Wall", ahead + Vector3{0, 1, 0}, {8, 2, 1}, false);
    float speed = 0;
    for (int i = 0; i < 400 && car->damage.collisions == 0; ++i) {
      Input().throttleInput = 1;
      // Read before the step, so the value returned is the speed going into the frame of the
      // impact and not what is left after it.
      speed = car->speed;
      Frames(1);
    }
    Input().throttleInput = 0;
    // Brakes for a second and then lets go, so the caller measures a car that has had time to
    // stop.
    Input().brakeInput = 1;
    Seconds(1);
    Input().brakeInput = 0;
    return speed;
  }
  float Displacement() {
    float worst = 0;
    // Fetched on each call, because a dent makes the filter show its own copy in place of the
    // shared mesh.
    const Mesh& m = *shell->sharedMesh;
    for (size_t i = 0; i < clean.size(); ++i) worst = std::max(worst, (m.vertices[i] - clean[i]).magnitude());
    return worst;
  }

  ZVK_CarControllerV4* car = nullptr;
  MeshFilter* shell = nullptr;
  std::vector<Vector3> clean;
};

TEST_F(OnTrack, CrashIntoAWallDentsTheNoseAndRepairRestoresIt) {
  const float impact = Crash();
  ASSERT_GE(car->damage.collisions, 1) << "no crash";
  EXPECT_GT(impact, 30);
  const float dent = Displacement();
  EXPECT_GT(dent, 0.02f) << "impact " << impact << " km/h, impulse " << car->damage.lastImpulse.magnitude();
  EXPECT_LE(dent, car->damage.maximumDamage + 1e-4f);
  // The damage record keeps its own maximum, which must agree with the one measured here from the
  // vertices.
  EXPECT_NEAR(car->damage.maxVertexDamage, dent, 1e-4f);
  // The dent is at the front: the moved vertices lie in the nose half.
  const Mesh& m = *shell->sharedMesh;
  for (size_t i = 0; i < clean.size(); ++i) {
    // Shifts of up to 1 cm are ignored. The side is judged by where the vertex was before the
    // crash, with positive z towards the nose.
    if ((m.vertices[i] - clean[i]).magnitude() > 0.01f) {
      ASSERT_GT(clean[i].z, 0) << i;
    }
  }
  car->Repair();
  Frames(2);
  EXPECT_TRUE(car->damage.repaired);
  // Exactly 0, because the repair puts the original positions back and does not stop at nearly the
  // same shape.
  EXPECT_EQ(Displacement(), 0);
  RecordProperty("dent_mm", std::to_string(dent * 1000));
  RecordProperty("impact_kmh", std::to_string(impact));
}

TEST_F(OnTrack, RepairStationRepairsTheCarThatDrivesIn) {
  car->damage.Initialize(*car);  // as the first collision would
  ZVK_DamageOps::OnCollisionWithRay(car->damage, 6, car->transform().TransformPoint({0.5f, 0.6f, 2.0f}));
  Frames(1);
  ASSERT_GT(Displacement(), 0.05f);
  // Centred 12 m ahead and 4 m deep, so the car starts outside the zone and has to drive in.
  SceneObject* zone = Box("Repair Zone", car->transform().position() + car->transform().forward() * 12, {6, 3, 4}, true);
  auto* station = zone->AddComponent<ZVK_RepairStation>();
  for (int i = 0; i < 300 && !station->targetVehicle; ++i) {
    Input().throttleInput = 0.4f;
    Frames(1);
  }
  ASSERT_EQ(station->targetVehicle.get(), car);
  // The target is set on entry; one more frame gives the repair time to reach the mesh.
  Frames(1);
  EXPECT_TRUE(car->damage.repaired);
  EXPECT_EQ(Displacement(), 0);
  // Driving on through: leaving clears the station's target.
  for (int i = 0; i < 300 && station->targetVehicle; ++i) Frames(1);
  EXPECT_FALSE(station->targetVehicle);
  // The throttle stays as the approach loop left it until here, which is what carries the car out
  // of the zone.
  Input().throttleInput = 0;
}

TEST_F(OnTrack, FuelStationAddsItsRefillSpeedPerSecondToTheCarStandingInIt) {
  car->fuelTank = 10;
  SceneObject* zone = Box("Fuel Zone", car->transform().position(), {6, 3, 6}, true);
  auto* station = zone->AddComponent<ZVK_FuelStation>();
  station->refillSpeed = 2;
  // Gives the trigger time to find the car. Fuel added in these frames does not count, as the
  // starting level is read afterwards.
  Frames(3);
  ASSERT_EQ(station->target(), car);
  const float before = car->fuelTank;
  Seconds(2);
  // 2 per second for 2 seconds adds 4.
  EXPECT_NEAR(car->fuelTank - before, 4, 0.05f);
}

TEST_F(OnTrack, TeleporterMovesAnEnteringCarToItsSpawnPoint) {
  SceneObject* spawn = engine.activeScene().CreateObject("Spawn");
  spawn->transform().SetPosition({40, 0.5f, -2900});
  spawn->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  SceneObject* zone = Box("Teleport Zone", car->transform().position() + car->transform().forward() * 8, {6, 3, 2}, true);
  zone->AddComponent<ZVK_Teleporter>()->spawnPoint = spawn;
  // Ends when x reaches 30, which the move to the spawn point at x 40 brings about. Without it the
  // loop runs out and the position check fails.
  for (int i = 0; i < 300 && car->transform().position().x < 30; ++i) {
    Input().throttleInput = 0.5f;
    Frames(1);
  }
  Input().throttleInput = 0;
  EXPECT_NEAR(car->transform().position().x, 40, 1);
  // The car must take the spawn point's heading as well as its place.
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 2);
}

}  // namespace
}  // namespace dj::test
