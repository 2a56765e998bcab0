// Frames drawn by the GL backend through SDL's offscreen driver: a lit box under a spot
// light with a text label, a render-texture camera shown on a quad and in the overlay,
// screenshots written as PNG, the sun's shadow following its casters, and the starting
// quality level on a software rasteriser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/Geometry.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"

namespace dj {
namespace {

constexpr int kW = 640, kH = 360;

class GlFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);  // CI has 2 cores
    module_ = RenderModule::Create(RenderModule::Backend::Offscreen, kW, kH).release();
    startLevel_ = QualitySettings::GetQualityLevel();
    // The frames below are checked at the level a desktop GPU starts at.
    QualitySettings::SetQualityLevel(3);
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
    RenderSettings::ambientLight = Color(0.05f, 0.05f, 0.05f, 1);
  }
  void TearDown() override {
    if (engine_) engine_->RemoveModule(module_);
    overlays_.clear();
    for (int id : overlayIds_) module_->RemoveOverlayDrawer(id);
    engine_.reset();
  }

  SceneObject* Object(const char* name, std::unique_ptr<Mesh> mesh, Material* material, Vector3 at) {
    SceneObject* o = engine_->activeScene().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return o;
  }
  Material* Keep(std::unique_ptr<Material> m) {
    materials_.push_back(std::move(m));
    return materials_.back().get();
  }
  Camera* MainCamera(Vector3 at, Vector3 lookAt) {
    SceneObject* o = engine_->activeScene().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt);
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);
    return cam;
  }
  void Overlay(std::function<void(Canvas2D&)> fn) { overlayIds_.push_back(module_->AddOverlayDrawer(std::move(fn))); }
  void Frame() {
    engine_->Tick(1.0 / 60);
    ASSERT_TRUE(module_->ReadFrame(pixels_, w_, h_));
    ASSERT_EQ(w_, kW);
    ASSERT_EQ(h_, kH);
  }
  Color32 At(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w_ - 1), iy = std::clamp(static_cast<int>(y), 0, h_ - 1);
    return pixels_[static_cast<size_t>(iy) * w_ + ix];
  }
  Color32 At(Vector3 screen) const { return At(screen.x, screen.y); }

  static RenderModule* module_;
  static int startLevel_;  ///< the level right after the module was created
  std::unique_ptr<Engine> engine_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<std::function<void(Canvas2D&)>> overlays_;
  std::vector<int> overlayIds_;
  std::vector<Color32> pixels_;
  int w_ = 0, h_ = 0;
};
RenderModule* GlFrame::module_ = nullptr;
int GlFrame::startLevel_ = -1;

TEST_F(GlFrame, SoftwareRendererStartsAtItsDefaultLevelUntilOneIsChosen) {
  if (!module_->gpuInfo().software) GTEST_SKIP() << "hardware renderer: " << module_->gpuInfo().renderer;
  EXPECT_EQ(startLevel_, QualitySettings::kSoftwareRendererDefault);
  // A chosen level (saved preferences, the settings screen) is never overridden.
  QualitySettings::SetQualityLevel(4);
  QualitySettings::SetDefaultLevel(QualitySettings::kSoftwareRendererDefault);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
  QualitySettings::SetQualityLevel(3);
}

// The shadow map is kept while nothing that draws into it changes, so every change must
// show: a moved caster takes its shadow along, a vanished one leaves none behind.
TEST_F(GlFrame, SunShadowFollowsMovedAndRemovedCasters) {
  Camera* cam = MainCamera({0, 8, -6}, {0, 0, 0});
  Material* grey = Keep(std::make_unique<Material>(Material::Shader::Lit, Color(0.8f, 0.8f, 0.8f, 1)));
  SceneObject* slab = Object("Slab", Geometry::Box({1.5f, 0.2f, 1.5f}), grey, {0, 3, 0});
  SceneObject* ground = Object("Ground", Geometry::Plane(30, 30, 4), grey, {0, 0, 0});
  ground->GetComponent<MeshRenderer>()->castShadows = false;  // the slab is the only caster
  SceneObject* sunObj = engine_->activeScene().CreateObject("Sun");
  sunObj->transform().SetEulerAngles({90, 0, 0});  // straight down
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = Light::Type::Directional;
  sun->shadows = Light::Shadows::Hard;
  sun->intensity = 1;
  const Vector3 under = cam->WorldToScreenPoint({0, 0, 0}), away = cam->WorldToScreenPoint({-3, 0, 1});
  struct Step {
    const char* what;
    Vector3 slabAt;
    bool active;
    bool shadowed;
  };
  const Step steps[] = {
      {"slab over the point", {0, 3, 0}, true, true},
      {"slab moved aside", {6, 3, 0}, true, false},
      {"slab back", {0, 3, 0}, true, true},
      {"slab gone", {0, 3, 0}, false, false},
  };
  for (const Step& s : steps) {
    slab->transform().SetPosition(s.slabAt);
    slab->SetActive(s.active);
    Frame();
    const int lit = At(away).g, here = At(under).g;
    EXPECT_GT(lit, 120) << s.what;
    if (s.shadowed) EXPECT_LT(here, lit / 2) << s.what;
    else EXPECT_NEAR(here, lit, 12) << s.what;
  }
}

TEST_F(GlFrame, LitBoxSpotLightAndLabelShowExpectedColours) {
  Camera* cam = MainCamera({0, 3, -7}, {0, 0.5f, 0});
  Material* red = Keep(std::make_unique<Material>(Material::Shader::Lit, Color(0.9f, 0.1f, 0.1f, 1)));
  Material* grey = Keep(std::make_unique<Material>(Material::Shader::Lit, Color(0.7f, 0.7f, 0.7f, 1)));
  Object("Box", Geometry::Box({2, 2, 2}), red, {0, 1, 0});
  Object("Ground", Geometry::Plane(30, 30, 4), grey, {0, 0, 0});
  SceneObject* spotObj = engine_->activeScene().CreateObject("Spot");
  spotObj->transform().SetPosition({0, 6, -3});
  spotObj->transform().LookAt({0, 0, 0});
  auto* spot = spotObj->AddComponent<Light>();
  spot->type = Light::Type::Spot;
  spot->range = 20;
  spot->spotAngle = 50;
  spot->intensity = 1.5f;
  const Rect panel(20, kH - 80, 220, 60);
  Overlay([&](Canvas2D& c) {
    c.DrawQuad(panel, Color(0, 0, 0, 1));
    TextStyle st;
    st.size = 36;
    st.color = Color(1, 1, 1, 1);
    st.horizontal = TextStyle::HAlign::Center;
    st.vertical = TextStyle::VAlign::Middle;
    c.DrawText("\xE2\x82\xB9" "200 \xE2\x9D\x8C", panel, st);
  });
  Frame();

  // The box's lit front face: red, clearly brighter than the ambient-only level.
  Color32 face = At(cam->WorldToScreenPoint({0, 1, -1.01f}));
  EXPECT_GT(face.r, 120) << int(face.r) << "," << int(face.g) << "," << int(face.b);
  EXPECT_LT(face.g, 50);
  EXPECT_LT(face.b, 50);
  // Ground inside the cone is lit; far outside it only ambient remains.
  Color32 inCone = At(cam->WorldToScreenPoint({0, 0, -1.7f}));
  Color32 outside = At(cam->WorldToScreenPoint({9, 0, 4}));
  EXPECT_GT(inCone.g, 60);
  EXPECT_LT(outside.g, 25);
  // The clear colour above the horizon is the camera's background.
  Color32 sky = At(kW - 5, kH - 5);
  EXPECT_NEAR(sky.r, 26, 2);
  EXPECT_NEAR(sky.b, 51, 2);
  // The label over the black panel: white "₹200" on the left, the red emoji "❌" on the right.
  int whitePx = 0, redPx = 0;
  for (int y = static_cast<int>(panel.y); y < panel.yMax(); ++y)
    for (int x = static_cast<int>(panel.x); x < panel.xMax(); ++x) {
      Color32 p = At(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200 && x < panel.center().x) ++whitePx;
      if (p.r > 150 && p.g < 90 && p.b < 90 && x > panel.center().x) ++redPx;
    }
  EXPECT_GT(whitePx, 60);
  EXPECT_GT(redPx, 30);
  // Outside the glyphs the panel stays black.
  EXPECT_LT(At(panel.x + 2, panel.y + 2).r, 5);

  const std::string path = testing::TempDir() + "/dj_render_scene.png";
  ASSERT_TRUE(module_->SaveScreenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  auto back = Texture::LoadFile(path);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value()->width(), kW);
  EXPECT_EQ(back.value()->GetPixel32(kW - 5, kH - 5), sky);  // rows stay the right way up
}

TEST_F(GlFrame, RenderTextureCameraShowsOnQuadAndRawImage) {
  constexpr int kMinimapLayer = 8;
  MainCamera({0, 0, -5}, {0, 0, 0})->cullingMask = LayerMask(~(1u << kMinimapLayer));
  // The minimap camera sees only a green quad on its own layer.
  auto rt = std::make_unique<RenderTexture>(64, 64);
  SceneObject* mapCamObj = engine_->activeScene().CreateObject("MapCamera");
  mapCamObj->transform().SetPosition({100, 0, -5});
  auto* mapCam = mapCamObj->AddComponent<Camera>();
  mapCam->targetTexture = rt.get();
  mapCam->cullingMask = LayerMask(1u << kMinimapLayer);
  mapCam->clearFlags = Camera::ClearFlags::SolidColor;
  mapCam->backgroundColor = Color(0, 0, 1, 1);
  mapCam->depth = -1;
  Material* green = Keep(std::make_unique<Material>(Material::Shader::Unlit, Color(0, 1, 0, 1)));
  SceneObject* marker = Object("Marker", Geometry::Box({1, 1, 0.1f}), green, {100, 0, 0});
  marker->SetLayer(kMinimapLayer);
  // The main camera sees a quad textured with the render texture.
  Material* screen = Keep(std::make_unique<Material>(Material::Shader::Unlit, Color::white()));
  screen->SetMainTexture(rt.get());
  Object("Screen", Geometry::Box({2, 2, 0.1f}), screen, {0, 0, 0});
  Overlay([&](Canvas2D& c) { c.DrawQuad(Rect(10, 10, 64, 64), Color::white(), rt.get()); });
  Frame();

  EXPECT_EQ(rt->renderCount(), 1);
  RenderModule::GpuInfo info = module_->gpuInfo();
  EXPECT_FALSE(info.renderer.empty());
  EXPECT_NE(info.version.find('.'), std::string::npos);
  // Centre of the quad: the marker, green. Its rim: the minimap background, blue.
  Color32 centre = At(kW / 2.0f, kH / 2.0f);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r + centre.b, 30);
  Color32 rim = At(kW / 2.0f, kH / 2.0f + kH * 0.13f);
  EXPECT_GT(rim.b, 200) << int(rim.r) << "," << int(rim.g) << "," << int(rim.b);
  EXPECT_LT(rim.g, 30);
  // The raw image in the overlay shows the same texture.
  Color32 raw = At(10 + 32, 10 + 32);
  EXPECT_GT(raw.g, 200);
  Color32 rawRim = At(12, 12);
  EXPECT_GT(rawRim.b, 200);
  // And the pixels read back from the texture agree.
  const auto& px = rt->ReadPixels();
  ASSERT_EQ(px.size(), 64u * 64u);
  EXPECT_GT(px[32 * 64 + 32].g, 200);
  EXPECT_GT(px[1 * 64 + 1].b, 200);
}

}  // namespace
}  // namespace dj
