// AIDriverFixture: the sample car on a 400 × 400 m asphalt floor (small enough for a quick
// navigation mesh; the disk cache is off) with helpers for waypoints, brake zones, tagged
// targets and the AI driver on the car.
#pragma once

#include <string>
#include <vector>

#include "../VehicleFixture.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/SphereCollider.h"
#include "vehicle/ai/ZVK_AICarController.h"

namespace dj::test {

class AIDriverFixture : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    oldCache_ = NavWorld::cacheDirectory();
    NavWorld::SetCacheDirectory("");
  }
  void TearDown() override {
    NavWorld::SetCacheDirectory(oldCache_);
    VehicleFixture::TearDown();
  }

  Scene& scene() { return engine.activeScene(); }
  /// Replaces the active scene by an empty one (for a table of cases in one test).
  void FreshScene() {
    engine.RegisterSceneBuilder("AI Case", [](Scene&) { return true; });
    engine.LoadSceneNow("AI Case");
  }

  SceneObject* Floor() {
    SceneObject* g = scene().CreateObject("Floor");
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {400, 1, 400};
    box->sharedMaterial = Resources::Load<PhysicMaterial>("ZVK Assets/Surfaces/Asphalt");
    return g;
  }
  BoxCollider* Block(const char* name, Vector3 position, Vector3 size) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  /// A container with one waypoint per point, in order.
  ZVK_AIWaypointsContainer* Waypoints(const std::vector<Vector3>& points, float targetSpeed = 240, float radius = 10) {
    SceneObject* root = scene().CreateObject("Waypoints");
    for (size_t i = 0; i < points.size(); ++i) {
      SceneObject* w = scene().CreateObject("Waypoint " + std::to_string(i), &root->transform());
      w->transform().SetPosition(points[i]);
      auto* wp = w->AddComponent<ZVK_Waypoint>();
      wp->targetSpeed = targetSpeed;
      wp->radius = radius;
    }
    auto* container = root->AddComponent<ZVK_AIWaypointsContainer>();
    return container;
  }
  SceneObject* Tagged(const char* name, Vector3 position, const char* tag = "Player") {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    o->SetTag(tag);
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    return o;
  }
  /// The car at `at` facing +z with an AI driver in `mode`.
  ZVK_AICarController* AICar(Vector3 at, ZVK_AICarController::NavigationMode mode, bool rays = true) {
    car = SpawnCar(at);
    if (!car) return nullptr;
    car->gameObject()->SetActive(false);  // set the fields before the driver wakes
    auto* ai = car->gameObject()->AddComponent<ZVK_AICarController>();
    ai->navigationMode = mode;
    ai->useRaycasts = rays;
    car->gameObject()->SetActive(true);
    return ai;
  }
  float Distance(SceneObject* o) const {
    return (o->transform().position() - car->transform().position()).magnitude();
  }

  ZVK_CarControllerV4* car = nullptr;

 private:
  std::string oldCache_;
};

}  // namespace dj::test
