// A headless engine with input and UI modules on an 800 × 600 screen, and builders for
// canvases and widgets.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

namespace dj::test {

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    Screen::SetSize(800, 600);
    engine.AddModule(&input);
    engine.AddModule(&ui);
  }
  void Frame(double dt = 1.0 / 60) { engine.Tick(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  SceneObject* MakeCanvas(const char* name = "Canvas") {
    SceneObject* o = engine.activeScene().CreateObject(name);
    o->AddComponent<Canvas>();
    return o;
  }
  /// A rect centred at `pos` (from the parent's centre) of `size`.
  RectTransform* MakeRect(const char* name, SceneObject* parent, Vector2 pos, Vector2 size) {
    SceneObject* o = engine.activeScene().CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  Image* MakeImage(const char* name, SceneObject* parent, Vector2 pos, Vector2 size) {
    return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
  }
  Button* MakeButton(const char* name, SceneObject* parent, Vector2 pos, Vector2 size = {100, 40}) {
    SceneObject* o = MakeImage(name, parent, pos, size)->gameObject();
    return o->AddComponent<Button>();
  }
  /// Presses the left mouse button at `p`, then releases it a frame later.
  void Click(Vector2 p) {
    InputInjector::PointerButton(0, true, p);
    Frame();
    InputInjector::PointerButton(0, false, p);
    Frame();
  }

  InputModule input{InputModule::Options{.pump = InputModule::Pump::External, .useSdl = false}};
  UIModule ui;
  Engine engine;  // last: goes first, while the modules still exist
};

}  // namespace dj::test
