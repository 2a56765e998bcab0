// GlGapsScene: an offscreen GL frame for the decal, terrain, flare and render-texture pixel
// tests: a module made once per suite (at the level it starts at), an engine per test, and helpers to place
// lit meshes, a main camera and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"

namespace dj {

// Runs each test against one offscreen renderer that the whole suite shares and an engine of its
// own. SetUp attaches the shared module to a new engine, and TearDown detaches it before that
// engine goes. Tests fill the active scene through the helpers, call Frame() to tick and copy the
// picture into pixels_, then sample it with At().
class GlGapsScene : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;

  static void SetUpTestSuite() {
    // The final 0 keeps a thread count already set in the environment.
    setenv("LP_NUM_THREADS", "2", 0);
    module_ = RenderModule::Create(RenderModule::Backend::Offscreen, kW, kH).release();
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }
  void SetUp() override {
    // The skip returns from SetUp with engine_ still null, which is why TearDown checks it.
    if (!module_ || !module_->hasGpu()) GTEST_SKIP() << "no OpenGL 3.3 context could be created (offscreen/EGL)";
    engine_ = std::make_unique<Engine>();
    engine_->AddModule(module_);
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(1, 1, 1, 1);  // flat light: colours read as painted
  }
  void TearDown() override {
    if (engine_) engine_->RemoveModule(module_);
    engine_.reset();
  }

  // The fixture owns the material; the returned pointer survives later additions because the
  // vector holds unique_ptrs, not the materials themselves.
  Material* Unlit(Color c, Material::RenderMode mode = Material::RenderMode::Opaque) {
    materials_.push_back(std::make_unique<Material>(Material::Shader::Unlit, c));
    materials_.back()->renderMode = mode;
    return materials_.back().get();
  }
  Material* Lit(Color c) {
    materials_.push_back(std::make_unique<Material>(Material::Shader::Lit, c));
    return materials_.back().get();
  }
  SceneObject* Object(const char* name, std::unique_ptr<Mesh> mesh, Material* material, Vector3 at) {
    SceneObject* o = engine_->activeScene().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return o;
  }
  Camera* MainCamera(Vector3 at, Vector3 lookAt) {
    SceneObject* o = engine_->activeScene().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt);
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    return cam;
  }
  void Frame() {
    engine_->Tick(1.0 / 60);
    // A failed read ends only Frame(), not the test that called it.
    ASSERT_TRUE(module_->ReadFrame(pixels_, w_, h_));
  }
  // Needs a successful Frame() first, since w_ and h_ start at 0. Coordinates are truncated, then
  // clamped to the edge: in a 320x180 frame (400, 90.7) reads column 319 of row 90, index 90 * 320
  // + 319 = 29119.
  Color32 At(float x, float y) const {
    const int ix = std::clamp(static_cast<int>(x), 0, w_ - 1), iy = std::clamp(static_cast<int>(y), 0, h_ - 1);
    return pixels_[static_cast<size_t>(iy) * w_ + ix];
  }
  Color32 At(Vector3 screen) const { return At(screen.x, screen.y); }

  static inline RenderModule* module_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<Color32> pixels_;
  int w_ = 0, h_ = 0;
};

}  // namespace dj
