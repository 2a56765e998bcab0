// RoutingFixture: a headless engine with input, UI and physics modules on a 1280 × 720
// screen and the real assets, for the input-routing, registry and on-screen control tests.
// Devices are driven through InputInjector exactly as real ones.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIModule.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/controls/ZVK_MobileButtons.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj::test {

class RoutingFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  RoutingFixture() {
    Screen::SetSize(1280, 720);
    engine.AddModule(&input);
    engine.AddModule(&ui);
  }
  void SetUp() override {
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    Resources::Clear();
    AudioLoaders::Register();
    InstallSceneFiles(engine);
    ZVK_MobileButtons::mobileInputs = ZVK_Inputs{};
    log.Clear();
  }
  void TearDown() override { Resources::Clear(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  ZVK_Settings& Settings() { return *ZVK_Settings::Instance(); }
  ZVK_Inputs& Record() { return ZVK_InputManager::Instance()->inputs; }

  SceneObject* Ground() {
    SceneObject* g = engine.activeScene().CreateObject("Ground");
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {400, 1, 400};
    return g;
  }
  ZVK_CarControllerV4* SpawnCar(Vector3 position = {0, 0.02f, 0}) {
    SceneObject* prefab = Templates::Get("Vehicles/SampleCar");
    if (!prefab) return nullptr;
    SceneObject* car = engine.Instantiate(*prefab, position, Quaternion::identity());
    return car ? car->GetComponent<ZVK_CarControllerV4>() : nullptr;
  }
  /// Screen point (px) at the centre of the object's rect (overlay canvas).
  static Vector2 CentreOf(const Component* c) {
    return RectTransformUtility::WorldToScreenPoint(nullptr, c->transform().position());
  }
  std::string Errors() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level == Log::Level::Error) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  InputModule input{InputModule::Options{.pump = InputModule::Pump::External, .useSdl = false}};
  UIModule ui;
  Engine engine;  // after the modules: goes first, while they still exist
  PhysicsModule physics{engine};
  LogCapture log;
};

}  // namespace dj::test
