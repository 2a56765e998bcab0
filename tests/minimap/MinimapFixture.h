// MinimapFixture: a headless engine (physics, input, UI) on an 800 × 600 screen with a
// canvas, a 200 × 200 image and a top-down orthographic camera 50 m above the origin that
// sees 100 × 100 m (a square render texture gives it a square view).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

namespace dj::test {

// Builds the scene the minimap tests share and gives them short helpers for adding objects and
// stepping time. The constructor sets the screen size and registers the modules before it creates
// the canvas and the camera, and the destructor takes the modules out in reverse order. Tests add
// their own objects through Rect and Place, then call Frames so that the components run.
class MinimapFixture : public ::testing::Test {
 protected:
  MinimapFixture() {
    Screen::SetSize(800, 600);
    engine.AddModule(&input);
    engine.AddModule(&ui);
    canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* cam = scene().CreateObject("Minimap Camera");
    cam->transform().SetPosition({0, 50, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the height of the view, so on a 200-unit image 1 m comes out as 2 units.
    camera->orthographicSize = 50;
    camera->targetTexture = &texture;
  }
  ~MinimapFixture() override {
    // The modules are destroyed before the engine, which is declared first, so the engine must let
    // go of its pointers here.
    engine.RemoveModule(&ui);
    engine.RemoveModule(&input);
  }

  Scene& scene() { return engine.activeScene(); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02);
  }
  RectTransform* Rect(const char* name, SceneObject* parent, Vector2 size, Vector2 pos = {0, 0}) {
    SceneObject* o = scene().CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
  }
  SceneObject* Place(const char* name, Vector3 at) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }

  Engine engine;
  PhysicsModule physics{engine};
  InputModule input{InputModule::Options{.pump = InputModule::Pump::External, .useSdl = false}};
  UIModule ui;
  RenderTexture texture{256, 256, 16};
  SceneObject* canvas = nullptr;
  Camera* camera = nullptr;
  LogCapture log;
};

// Leaves z unchecked, because only the place within the image matters.
inline void ExpectXY(Vector3 v, float x, float y, float tol = 0.05f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
}

}  // namespace dj::test
