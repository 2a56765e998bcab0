// PhysicsTestScene: a headless engine with the physics module and helpers to place bodies and
// colliders; EventLog records the trigger and collision callbacks an object receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace dj {

/// Records callbacks as "TriggerEnter:<other object>" etc. and keeps the collisions.
class EventLog : public Component {
  DJ_TYPE(EventLog, Component)
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;  // copies of the data of each collision callback
  std::vector<std::string> kinds;     // "Enter", "Stay", "Exit" per collision
  void OnTriggerEnter(Collider& c) override { events.push_back("TriggerEnter:" + c.gameObject()->name()); }
  void OnTriggerStay(Collider& c) override { events.push_back("TriggerStay:" + c.gameObject()->name()); }
  void OnTriggerExit(Collider& c) override { events.push_back("TriggerExit:" + c.gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override { Keep("Enter", c); }
  void OnCollisionStay(const Collision& c) override { Keep("Stay", c); }
  void OnCollisionExit(const Collision& c) override { Keep("Exit", c); }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }

 private:
  void Keep(const char* kind, const Collision& c) {
    events.push_back(std::string("Collision") + kind + ":" + c.collider->gameObject()->name());
    collisions.push_back(c);
    kinds.push_back(kind);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { Physics::SetGravity(Vector3(0, -9.81f, 0)); }
  ~PhysicsTest() override { Physics::SetGravity(Vector3(0, -9.81f, 0)); }

  Engine engine;
  PhysicsModule physics{engine};
  Scene& scene() { return engine.activeScene(); }

  /// One engine frame of exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02);
  }

  BoxCollider* StaticBox(const std::string& name, Vector3 pos, Vector3 size, Quaternion rot = Quaternion::identity()) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPositionAndRotation(pos, rot);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  Rigidbody* DynamicBox(const std::string& name, Vector3 pos, Vector3 size = Vector3(1, 1, 1), float mass = 1) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    auto* r = o->AddComponent<Rigidbody>();
    r->mass = mass;
    return r;
  }
  Rigidbody* DynamicSphere(const std::string& name, Vector3 pos, float radius = 0.5f, float mass = 1) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    auto* r = o->AddComponent<Rigidbody>();
    r->mass = mass;
    return r;
  }
};

}  // namespace dj
