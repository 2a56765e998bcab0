// The cheap shading paths of the low quality levels against the per-pixel ones (offscreen
// GL, llvmpipe): fog worked out from the pixel's depth and the vertex-colour/ambient product
// of per-vertex lighting give the frame the per-pixel path gives, on any viewport; the clear
// coat still shows on every level that compiles it in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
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

constexpr int kPathW = 320, kPathH = 180;

class GlShadingPaths : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);
    module_ = RenderModule::Create(RenderModule::Backend::Offscreen, kPathW, kPathH).release();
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
  }
  void TearDown() override {
    if (engine_) engine_->RemoveModule(module_);
    engine_.reset();
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(3);
  }
  Camera* MakeCamera(Vector3 at, Vector3 lookAt, Rect rect) {
    SceneObject* o = engine_->activeScene().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt);
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->farClipPlane = 3000;
    cam->rect = rect;
    return cam;
  }
  void Sun(Vector3 euler) {
    SceneObject* o = engine_->activeScene().CreateObject("Sun");
    o->transform().SetEulerAngles(euler);
    auto* sun = o->AddComponent<Light>();
    sun->type = Light::Type::Directional;
    sun->intensity = 0.8f;
    sun->shadows = Light::Shadows::Hard;
  }
  SceneObject* Object(std::unique_ptr<Mesh> mesh, Material* m, Vector3 at) {
    SceneObject* o = engine_->activeScene().CreateObject("Shape");
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({m});
    r->castShadows = false;
    return o;
  }
  std::vector<Color32> FrameAt(int level) {
    QualitySettings::SetQualityLevel(level);
    engine_->Tick(1.0 / 60);
    int w = 0, h = 0;
    std::vector<Color32> px;
    EXPECT_TRUE(module_->ReadFrame(px, w, h));
    EXPECT_EQ(w, kPathW);
    return px;
  }

  static RenderModule* module_;
  std::unique_ptr<Engine> engine_;
};
RenderModule* GlShadingPaths::module_ = nullptr;

int Channel(const Color32& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; }

// One ground quad of two huge triangles (per-vertex fog would fog all of it), vertex
// coloured, under a sun, ambient light and thick fog: Very Low (fog from depth, colour and
// ambient folded into the vertex light) draws what Medium (fog from the world position,
// all per pixel) draws, with a full viewport and one offset to the right half.
TEST_F(GlShadingPaths, DepthFogAndFoldedVertexLightMatchThePerPixelPath) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = RenderSettings::FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.08f;
  RenderSettings::fogColor = Color(0.9f, 0.3f, 0.2f, 1);
  RenderSettings::ambientLight = Color(0.2f, 0.25f, 0.3f, 1);
  Sun({60, 30, 0});
  auto ground = Geometry::Plane(4000, 4000, 1);
  ground->colors.assign(ground->vertices.size(), Color(0.6f, 1.0f, 0.7f, 1));
  ground->MarkChanged();
  Material lit(Material::Shader::Lit, Color(0.8f, 0.8f, 0.8f, 1));
  Object(std::move(ground), &lit, {0, 0, 0});
  struct Case {
    const char* what;
    Rect rect;
  };
  const Case cases[] = {{"full viewport", Rect(0, 0, 1, 1)}, {"right half", Rect(0.5f, 0, 0.5f, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* cam = MakeCamera({3, 2, -7}, {3, 0, 40}, c.rect);
    const std::vector<Color32> cheap = FrameAt(0), full = FrameAt(2);
    const Rect px = cam->pixelRect();
    // Rows from just below the camera (little fog) to far out (nearly all fog), across.
    const Color32 fog = Color32::FromColor(RenderSettings::fogColor);
    int nearDiff = 255, farDiff = 0;
    for (float v : {0.05f, 0.2f, 0.35f, 0.45f})
      for (float u : {0.1f, 0.5f, 0.9f}) {
        const int x = static_cast<int>(px.x + u * px.width), y = static_cast<int>(px.y + v * px.height);
        const Color32 a = cheap[static_cast<size_t>(y) * kPathW + x], b = full[static_cast<size_t>(y) * kPathW + x];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Channel(a, i), Channel(b, i), 4) << "pixel " << x << "," << y << " channel " << i;
        const int toFog = std::abs(a.g - fog.g);
        if (v == 0.05f) nearDiff = std::min(nearDiff, toFog);
        else if (v == 0.45f) farDiff = std::max(farDiff, toFog);
      }
    EXPECT_GT(nearDiff, farDiff + 40) << "the fog does not thicken with distance";
    engine_->DestroyImmediate(cam->gameObject());
  }
}

// A clear-coated face lit from behind the camera shows its sharp highlight on top of the
// same paint without the coat, per vertex and per pixel.
TEST_F(GlShadingPaths, ClearCoatShowsOnEveryLevel) {
  Camera* cam = MakeCamera({0, 0, -4}, {0, 0, 0}, Rect(0, 0, 1, 1));
  SceneObject* lamp = engine_->activeScene().CreateObject("Lamp");
  lamp->transform().SetEulerAngles({0, 0, 0});  // shines along +z, into the face
  lamp->AddComponent<Light>()->type = Light::Type::Directional;
  Material plain(Material::Shader::Lit, Color(0.5f, 0.1f, 0.1f, 1)), coated(plain);
  plain.SetFloat("_Glossiness", 0.5f);
  coated.SetFloat("_Glossiness", 0.5f);
  coated.SetFloat("_ClearCoat", 1);
  SceneObject* box = Object(Geometry::Box({2, 2, 0.2f}), &plain, {0, 0, 0});
  const Vector3 centre = cam->WorldToScreenPoint({0, 0, -0.1f});
  const size_t at = static_cast<size_t>(centre.y) * kPathW + static_cast<size_t>(centre.x);
  for (int level : {0, 3}) {
    SCOPED_TRACE(QualitySettings::levels()[level].name);
    box->GetComponent<MeshRenderer>()->SetSharedMaterials({&plain});
    const Color32 without = FrameAt(level)[at];
    box->GetComponent<MeshRenderer>()->SetSharedMaterials({&coated});
    const Color32 with = FrameAt(level)[at];
    EXPECT_GT(with.g, without.g + 12);
  }
}

}  // namespace
}  // namespace dj
