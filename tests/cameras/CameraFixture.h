// Headless scene fixture for the camera tests: an engine with physics, a chase camera rig
// (root / "Pivot" / camera tagged "MainCamera") and box vehicles to follow.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cameras/ZVK_Camera.h"
#include "cameras/ZVK_MainCameraProvider.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj::testing {

class CameraFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 50;  // one physics step per frame

  CameraFixture() {
    // The package settings come from the real assets folder.
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    Resources::Clear();
    ZVK_MainCameraProvider::ResetStatics();
  }
  ~CameraFixture() override {
    ZVK_MainCameraProvider::ResetStatics();
    Resources::Clear();
  }

  Scene& scene() { return engine.activeScene(); }

  /// A rig as the scene editor builds it; the chase camera is added last so that its
  /// creation finds the pivot and the camera.
  ZVK_Camera* MakeRig(bool autoFocus = false) {
    SceneObject* root = scene().CreateObject("ZVK Camera");
    SceneObject* pivotObject = scene().CreateObject("Pivot", &root->transform());
    SceneObject* camObject = scene().CreateObject("Main Camera", &pivotObject->transform());
    camObject->SetTag("MainCamera");
    camera = camObject->AddComponent<Camera>();
    root->SetActive(false);
    rig = root->AddComponent<ZVK_Camera>();
    rig->TPSAutoFocus = autoFocus;
    root->SetActive(true);
    return rig;
  }

  /// A 2 x 1 x 4 m box vehicle at `position` facing +z. Kinematic boxes are moved by
  /// hand; dynamic ones float (no gravity) and are driven by setting their velocity.
  ZVK_CarControllerV4* MakeVehicle(Vector3 position, bool kinematic, const char* name = "Car") {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->isKinematic = kinematic;
    body->useGravity = false;
    body->mass = 1000;
    body->angularDrag = 0;
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    ZVK_CarControllerV4* car = o->AddComponent<ZVK_CarControllerV4>();
    car->downForce = 0;
    car->automaticGear = false;  // keeps a direction set by the test
    car->steeringHelper = car->tractionHelper = false;
    car->ESP = false;
    return car;
  }

  /// A static box collider (a wall) centred at `center`.
  BoxCollider* MakeWall(Vector3 center, Vector3 size, bool trigger = false, Transform* parent = nullptr) {
    SceneObject* o = scene().CreateObject("Wall", parent);
    o->transform().SetPosition(center);
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }

  Engine engine{EngineConfig{0.02f}};
  PhysicsModule physics{engine};
  ZVK_Camera* rig = nullptr;
  Camera* camera = nullptr;
};

/// Degrees between the camera's view direction and the direction to `point`.
inline float AngleTo(const Camera& cam, Vector3 point) {
  return Vector3::Angle(cam.transform().forward(), point - cam.transform().position());
}

}  // namespace dj::testing
