// TrafficFixture: traffic built in code on an empty scene: a flat floor, light cars on four
// plain wheel colliders with one or more sensors, checkpoints, stop zones and car templates
// in the template scene.
#pragma once

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/CarAIController.h"
#include "world/CheckpointScript.h"
#include "world/StopScript.h"

namespace dj::test {

class TrafficTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    FreshScene();
  }
  Scene& scene() { return engine.activeScene(); }
  void FreshScene() {
    engine.RegisterSceneBuilder("Traffic Case", [](Scene&) { return true; });
    ASSERT_TRUE(engine.LoadSceneNow("Traffic Case"));
  }
  SceneObject* Floor(float size = 600) {
    SceneObject* g = scene().CreateObject("Floor");
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {size, 1, size};
    return g;
  }
  SceneObject* Block(const char* name, Vector3 position, Vector3 size, Scene* in = nullptr) {
    SceneObject* o = (in ? *in : scene()).CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  /// A trigger box with a component T on it.
  template <class T> T* Zone(const char* name, Vector3 position, Vector3 size) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o->AddComponent<T>();
  }
  CheckpointScript* Checkpoint(const char* name, Vector3 position, int limit, std::vector<SceneObject*> next = {}) {
    auto* c = Zone<CheckpointScript>(name, position, {8, 6, 1});
    c->speedLimit = limit;
    for (SceneObject* n : next) c->nextCheckpoints.emplace_back(n);
    return c;
  }
  /// A 1000 kg car (1.8 × 0.8 × 4.2 m body) facing +z with `sensors` sensor points across its
  /// front bumper. In the template scene it is a template (no callbacks).
  CarAIController* Car(const char* name, Vector3 position, int sensors = 1, Scene* in = nullptr) {
    Scene& s = in ? *in : scene();
    SceneObject* car = s.CreateObject(name);
    car->transform().SetPosition(position);
    auto* body = car->AddComponent<Rigidbody>();
    body->mass = 1000;
    body->angularDrag = 0.5f;
    auto* box = car->AddComponent<BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {1.8f, 0.8f, 4.2f};
    WheelCollider* w[4];
    const float xs[4] = {0.78f, -0.78f, 0.78f, -0.78f}, zs[4] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int i = 0; i < 4; ++i) {
      SceneObject* o = s.CreateObject("Wheel " + std::to_string(i), &car->transform());
      o->transform().SetLocalPosition({xs[i], 0.45f, zs[i]});
      w[i] = o->AddComponent<WheelCollider>();
      w[i]->radius = 0.35f;
      w[i]->suspensionDistance = 0.2f;
    }
    auto* ai = car->AddComponent<CarAIController>();
    ai->frontRightCollider = w[0];
    ai->frontLeftCollider = w[1];
    ai->rearRightCollider = w[2];
    ai->rearLeftCollider = w[3];
    ai->acceleration = 500;
    ai->breaking = 700;
    ai->checks.clear();
    for (int i = 0; i < sensors; ++i) {
      SceneObject* o = s.CreateObject("Sensor " + std::to_string(i), &car->transform());
      o->transform().SetLocalPosition({sensors == 1 ? 0.0f : -0.8f + 1.6f * static_cast<float>(i) / static_cast<float>(sensors - 1), 0.7f, 2.3f});
      ai->checks.emplace_back(o);
    }
    return ai;
  }
  static float Speed(const CarAIController* car) {
    return car->gameObject()->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f;
  }
  static float Z(const CarAIController* car) { return car->transform().position().z; }
};

}  // namespace dj::test
