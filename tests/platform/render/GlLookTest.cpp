// The look of GL frames (offscreen, llvmpipe): the day and night light sets a scene picks
// with its RenderSettings component, sub-meshes drawn with their own materials, light
// halos and bloom by quality level, and offscreen runs that do not pile up frames in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"

namespace dj {
namespace {

constexpr int kW = 320, kH = 180;

/// Resident set size of this process, MB.
double ResidentMB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

Color Hex(uint32_t rgb) { return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1); }

class GlLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);
    module_ = RenderModule::Create(RenderModule::Backend::Offscreen, kW, kH).release();
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }
  void SetUp() override {
    if (!module_ || !module_->hasGpu()) GTEST_SKIP() << "no OpenGL 3.3 context could be created (offscreen/EGL)";
    engine_ = std::make_unique<Engine>();
    engine_->AddModule(module_);
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(3);
  }
  void TearDown() override {
    if (engine_) engine_->RemoveModule(module_);
    engine_.reset();
    RenderSettings::Reset();
  }
  Camera* MainCamera(Vector3 at, Vector3 lookAt, Camera::ClearFlags clear = Camera::ClearFlags::SolidColor) {
    SceneObject* o = engine_->activeScene().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt, std::fabs((lookAt - at).normalized().y) > 0.99f ? Vector3::forward() : Vector3::up());
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = clear;
    cam->backgroundColor = Color(0, 0, 0, 1);
    return cam;
  }
  SceneObject* Object(const char* name, std::unique_ptr<Mesh> mesh, std::vector<Material*> mats, Vector3 at) {
    SceneObject* o = engine_->activeScene().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(mats));
    return o;
  }
  Material* Unlit(Color c) {
    materials_.push_back(std::make_unique<Material>(Material::Shader::Unlit, c));
    return materials_.back().get();
  }
  void Frame() {
    engine_->Tick(1.0 / 60);
    ASSERT_TRUE(module_->ReadFrame(pixels_, w_, h_));
  }
  Color32 At(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w_ - 1), iy = std::clamp(static_cast<int>(y), 0, h_ - 1);
    return pixels_[static_cast<size_t>(iy) * w_ + ix];
  }
  Color32 At(Vector3 screen) const { return At(screen.x, screen.y); }

  static RenderModule* module_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<Color32> pixels_;
  int w_ = 0, h_ = 0;
};
RenderModule* GlLook::module_ = nullptr;

// A scene's RenderSettings component picks the light set: straight up the sky shows the
// set's zenith (sRGB in, sRGB out through linear maths), the sun takes the set's colour, and
// the defaults come back when the component goes.
TEST_F(GlLook, SceneRenderSettingsPickTheDayOrNightSky) {
  MainCamera({0, 1, 0}, {0, 100, 0}, Camera::ClearFlags::Skybox);
  SceneObject* sunObj = engine_->activeScene().CreateObject("Sun");
  sunObj->transform().SetEulerAngles({-30, 0, 0});  // below the horizon: no sun glow at the zenith
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = Light::Type::Directional;
  sun->color = Color(1, 0, 0, 1);  // the light set overrides it
  struct Case {
    RenderSettings::Look look;
    Color zenith;
    Color sun;
  };
  const Case cases[] = {{RenderSettings::Look::Day, Hex(0x3E8EE8), Hex(0xFFF4E0)},
                        {RenderSettings::Look::Night, Hex(0x0A0F2C), Hex(0x8FA8FF)}};
  for (const Case& c : cases) {
    SceneObject* o = engine_->activeScene().CreateObject("Render Settings");
    o->SetActive(false);
    auto* settings = o->AddComponent<RenderSettings>();
    settings->sceneLook = c.look;
    o->SetActive(true);
    EXPECT_EQ(RenderSettings::look, c.look);
    EXPECT_TRUE(RenderSettings::overrideSun);
    EXPECT_EQ(RenderSettings::sunColor, c.sun);
    Frame();
    const Color32 top = At(kW / 2.0f, kH / 2.0f);
    const Color32 want = Color32::FromColor(c.zenith);
    EXPECT_NEAR(top.r, want.r, 6) << static_cast<int>(c.look);
    EXPECT_NEAR(top.g, want.g, 6) << static_cast<int>(c.look);
    EXPECT_NEAR(top.b, want.b, 6) << static_cast<int>(c.look);
    engine_->DestroyImmediate(o);
    EXPECT_FALSE(RenderSettings::overrideSun);
    EXPECT_EQ(RenderSettings::look, RenderSettings::Look::Custom);
  }
}

// Part i of a mesh draws with material min(i, count - 1); an unsplit mesh is one part.
TEST_F(GlLook, SubMeshesDrawWithTheirOwnMaterials) {
  Camera* cam = MainCamera({0, 0, -5}, {0, 0, 0});
  auto twoQuads = [] {
    auto m = Geometry::Box({1, 1, 0.1f});
    auto right = Geometry::Box({1, 1, 0.1f});
    auto out = std::make_unique<Mesh>();
    out->AppendPart(*m, Matrix4x4::Translate({-0.6f, 0, 0}));
    out->AppendPart(*right, Matrix4x4::Translate({0.6f, 0, 0}));
    return out;
  };
  Material* red = Unlit({1, 0, 0, 1});
  Material* blue = Unlit({0, 0, 1, 1});
  Material* green = Unlit({0, 1, 0, 1});
  struct Case {
    const char* what;
    bool split;
    std::vector<Material*> mats;
    Color32 left, right;
  };
  const Case cases[] = {
      {"two parts, two materials", true, {red, blue}, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"two parts, one material: the last one serves the rest", true, {red}, {255, 0, 0, 255}, {255, 0, 0, 255}},
      {"two parts, three materials: the third is unused", true, {blue, red, green}, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {"unsplit: material 0 only", false, {green, red}, {0, 255, 0, 255}, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    auto mesh = twoQuads();
    if (!c.split) mesh->subMeshes.clear();
    SceneObject* o = Object("Parts", std::move(mesh), c.mats, {0, 0, 0});
    Frame();
    const Color32 l = At(cam->WorldToScreenPoint({-0.6f, 0, -0.06f})), r = At(cam->WorldToScreenPoint({0.6f, 0, -0.06f}));
    EXPECT_EQ(l, c.left) << c.what;
    EXPECT_EQ(r, c.right) << c.what;
    engine_->DestroyImmediate(o);
  }
}

// A light's halo glows around it at every level; an emissive surface bleeds light past its
// edge only where the level blooms (High and above).
TEST_F(GlLook, HalosAtEveryLevelBloomFromHighUp) {
  Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
  SceneObject* lampObj = engine_->activeScene().CreateObject("Lamp");
  lampObj->transform().SetPosition({-3, 0, 0});
  auto* lamp = lampObj->AddComponent<Light>();
  lamp->color = Color(0.2f, 1, 0.4f, 1);
  lamp->intensity = 2;
  lamp->halo = 1.5f;
  Material* neon = materials_.emplace_back(std::make_unique<Material>(Material::Shader::Lit, Color(0.05f, 0.05f, 0.05f, 1))).get();
  neon->EnableKeyword("_EMISSION");
  neon->SetColor("_EmissionColor", Color(3, 0.6f, 1.8f, 1));
  Object("Neon", Geometry::Box({2, 0.3f, 0.1f}), {neon}, {3, 0, 0});
  struct Case {
    int level;
    bool bloom;
  };
  for (const Case& c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
    QualitySettings::SetQualityLevel(c.level);
    Frame();
    const Color32 centre = At(cam->WorldToScreenPoint({-3, 0, 0})), beside = At(cam->WorldToScreenPoint({-3, 1.5f, 0}));
    EXPECT_GT(centre.g, 120) << "level " << c.level;
    EXPECT_LT(beside.g, 10) << "level " << c.level;
    // Just above the neon bar's edge.
    const Color32 glow = At(cam->WorldToScreenPoint({3, 0.3f, 0}));
    if (c.bloom) EXPECT_GT(glow.r, 25) << "level " << c.level;
    else EXPECT_LT(glow.r, 6) << "level " << c.level;
  }
}

// Nobody swaps offscreen frames; without a flush and a bound on frames in flight a
// software rasteriser queued them faster than it drew them and memory grew by the frame
// (~0.9 MB a frame at 1280x720).
class GlOffscreenMemory : public GlLook {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);
    module_ = RenderModule::Create(RenderModule::Backend::Offscreen, 1280, 720).release();
  }
};

TEST_F(GlOffscreenMemory, FramesDoNotPileUp) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's quarantine of freed blocks grows the resident set by itself, and its
  // slow main thread never outruns the rasteriser: only optimised builds can show this.
  GTEST_SKIP() << "needs a build without AddressSanitizer";
#endif
  QualitySettings::SetQualityLevel(0);
  MainCamera({0, 6, -8}, {0, 0, 0});
  Material* grey = materials_.emplace_back(std::make_unique<Material>(Material::Shader::Lit, Color(0.7f, 0.7f, 0.7f, 1))).get();
  Object("Ground", Geometry::Plane(40, 40, 8), {grey}, {0, 0, 0});
  // What a game frame streams: a mesh rebuilt every frame (particles, trails, skid marks)
  // and the overlay's quads, each a fresh buffer upload.
  auto live = Geometry::Plane(4, 4, 100);
  live->dynamic = true;
  Mesh* liveMesh = live.get();
  Object("Live", std::move(live), {grey}, {0, 0.5f, 0});
  const int overlay = module_->AddOverlayDrawer([](Canvas2D& c) {
    for (int i = 0; i < 3000; ++i) c.DrawQuad(Rect(static_cast<float>(i % 60) * 20, static_cast<float>(i / 60) * 12, 18, 10), Color(1, 1, 1, 0.2f));
  });
  auto tick = [&] {
    liveMesh->MarkChanged();
    engine_->Tick(1.0 / 60);
  };
  for (int i = 0; i < 30; ++i) tick();
  module_->WaitForGpu();
  const double before = ResidentMB();
  for (int i = 0; i < 300; ++i) tick();
  const double grown = ResidentMB() - before;
  module_->WaitForGpu();
  module_->RemoveOverlayDrawer(overlay);
  EXPECT_LT(grown, 60.0) << "grew " << grown << " MB over 300 offscreen frames";
}

}  // namespace
}  // namespace dj
