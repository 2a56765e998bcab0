// VehicleFixture: a headless engine with physics, the data files of the real assets
// folder (settings assets, the sample car template, the test track) and a captured log;
// helpers to spawn the sample car on flat ground and to run frames with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/math/Mathf.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj::test {

class VehicleFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // s, one physics step per frame

  void SetUp() override {
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    Resources::Clear();
    AudioLoaders::Register();
    InstallSceneFiles(engine);
    log.Clear();
  }
  void TearDown() override { Resources::Clear(); }

  /// Errors logged so far, for failure messages.
  std::string Errors() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level != Log::Level::Info) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  /// A large static asphalt floor with its top at y = 0.
  SceneObject* Ground() {
    SceneObject* g = engine.activeScene().CreateObject("Ground");
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {4000, 1, 4000};
    box->sharedMaterial = Resources::Load<PhysicMaterial>("ZVK Assets/Surfaces/Asphalt");
    return g;
  }

  /// The sample car template placed at `position`, facing +z.
  ZVK_CarControllerV4* SpawnCar(Vector3 position = {0, 0.02f, 0}, Quaternion rotation = Quaternion::identity()) {
    SceneObject* prefab = Templates::Get("Vehicles/SampleCar");
    if (!prefab) return nullptr;
    SceneObject* car = engine.Instantiate(*prefab, position, rotation);
    return car ? car->GetComponent<ZVK_CarControllerV4>() : nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }

  /// The shared record every controllable vehicle reads.
  ZVK_Inputs& Input() { return ZVK_InputManager::Instance()->inputs; }

  /// Body speed in km/h straight from the rigid body.
  static float Kmh(ZVK_CarControllerV4& car) { return car.Rigid()->velocity().magnitude() * 3.6f; }

  Engine engine;
  PhysicsModule physics{engine};
  LogCapture log;
};

}  // namespace dj::test
