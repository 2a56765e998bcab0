// Lens flares hidden behind solid renderers: the sight-line test (bounds first, then
// triangles) and the fade it drives, on the null backend.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Flare.h"
#include "platform/render/Geometry.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace dj {
namespace {

// Checks which surfaces hide a lens flare and how its visibility follows. The fixture puts a
// tagged camera at the origin and a lamp with a flare 10 units along +z, so the sight line runs
// down the z axis from 0 to 10. The tests place blockers around that line through one helper, then
// either ask the occlusion test directly or step the fade by an explicit time. No engine tick runs
// here, so results follow from the current transforms and the dt passed in.
class FlareOcclusion : public ::testing::Test {
 protected:
  FlareOcclusion() {
    SceneObject* c = engine.activeScene().CreateObject("Main Camera");
    c->SetTag("MainCamera");
    camera = c->AddComponent<Camera>();  // at the origin, looking along +z
    lamp = engine.activeScene().CreateObject("Lamp");
    lamp->transform().SetPosition(Vector3(0, 0, 10));
    flare = lamp->AddComponent<LensFlare>();
    opaque.SetName("Opaque");
    glass.SetName("Glass");
    glass.renderMode = Material::RenderMode::Transparent;
  }
  // The position is in world space, even with a parent. The mesh moves into the filter, while the
  // material is a plain pointer to one of the fixture's members. The renderer is returned so that
  // a case can change its layer, enabled state or transform.
  MeshRenderer* Blocker(std::unique_ptr<Mesh> mesh, Vector3 at, Material* m, Transform* parent = nullptr) {
    SceneObject* o = engine.activeScene().CreateObject("Blocker", parent);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    return r;
  }
  /// One frame of flare fading and drawing.
  void Draw(float dt) { LensFlare::DrawAll(canvas, dt); }

  Engine engine;
  Camera* camera = nullptr;
  SceneObject* lamp = nullptr;
  LensFlare* flare = nullptr;
  Material opaque, glass;
  Canvas2D canvas;
};

TEST_F(FlareOcclusion, OnlyOpaqueDrawnSurfacesOnTheSightLineHideTheSource) {
  enum class Setup {
    None, BoxBetween, BoxBehind, GlassBetween, BoxOnHiddenLayer, BoxOnTheLamp, BoxDisabled,
    TriangleMissed, TriangleHit, TriangleBack, CameraInsideBox
  };
  struct Case {
    const char* name;
    Setup setup;
    bool occluded;
  };
  const Case cases[] = {
      {"nothing", Setup::None, false},
      {"opaque box between", Setup::BoxBetween, true},
      {"box beyond the source", Setup::BoxBehind, false},
      {"transparent box between", Setup::GlassBetween, false},
      {"box on a layer the camera does not draw", Setup::BoxOnHiddenLayer, false},
      {"the lamp's own housing", Setup::BoxOnTheLamp, false},
      {"disabled renderer", Setup::BoxDisabled, false},
      // A triangle's bounds cover the sight line but the triangle itself does not.
      {"bounds crossed, triangle missed", Setup::TriangleMissed, false},
      {"triangle crossed", Setup::TriangleHit, true},
      // Back faces are culled when drawn, so they hide nothing either.
      {"triangle crossed from behind", Setup::TriangleBack, false},
      {"camera inside a closed box", Setup::CameraInsideBox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer* r = nullptr;
    // Vertex order decides which way the triangle faces. The vertices are assigned directly, so
    // the bounds have to be recalculated for the bounds check that comes first.
    auto triangle = [](Vector3 a, Vector3 b, Vector3 d) {
      auto m = std::make_unique<Mesh>();
      m->vertices = {a, b, d};
      m->triangles = {0, 1, 2};
      m->RecalculateBounds();
      return m;
    };
    switch (c.setup) {
      case Setup::None: break;
      case Setup::BoxBetween: r = Blocker(Geometry::Box({1, 1, 1}), {0, 0, 5}, &opaque); break;
      case Setup::BoxBehind: r = Blocker(Geometry::Box({1, 1, 1}), {0, 0, 15}, &opaque); break;
      case Setup::GlassBetween: r = Blocker(Geometry::Box({1, 1, 1}), {0, 0, 5}, &glass); break;
      case Setup::BoxOnHiddenLayer:
        r = Blocker(Geometry::Box({1, 1, 1}), {0, 0, 5}, &opaque);
        r->gameObject()->SetLayer(8);
        camera->cullingMask = LayerMask::All();
        camera->cullingMask.value &= ~(1 << 8);
        break;
      case Setup::BoxOnTheLamp:
        r = Blocker(Geometry::Box({0.4f, 0.4f, 0.4f}), {0, 0, 0}, &opaque, &lamp->transform());
        // With the lamp at z = 10 the box spans 9.7 to 10.1, so the sight line does cross its
        // front. It must be ignored because it hangs under the lamp, which is passed to the check.
        r->transform().SetLocalPosition(Vector3(0, 0, -0.1f));
        break;
      case Setup::BoxDisabled:
        r = Blocker(Geometry::Box({1, 1, 1}), {0, 0, 5}, &opaque);
        r->SetEnabled(false);
        break;
      case Setup::TriangleMissed:
        // Seen from the triangle, the line passes at (0.2, 0.2). That is within the bounds of -0.5
        // to 0.5, but the triangle only covers x + y <= 0.
        r = Blocker(triangle({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}), {-0.2f, -0.2f, 5}, &opaque);
        break;
      case Setup::TriangleHit:
        // Shifted the other way, the line passes at (-0.2, -0.2), which is inside the triangle.
        r = Blocker(triangle({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}), {0.2f, 0.2f, 5}, &opaque);
        break;
      case Setup::TriangleBack:
        r = Blocker(triangle({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}), {0.2f, 0.2f, 5}, &opaque);
        break;
      // The box spans -1 to 1 around the camera, so the line meets only the inner side of the face
      // at z = 1.
      case Setup::CameraInsideBox: r = Blocker(Geometry::Box({2, 2, 2}), {0, 0, 0}, &opaque); break;
    }
    EXPECT_EQ(LensFlare::IsOccluded(*camera, lamp->transform().position(), lamp), c.occluded);
    if (r) engine.DestroyImmediate(r->gameObject());
    // Undoes the hidden-layer case, so the next one starts with every layer drawn.
    camera->cullingMask = LayerMask::All();
  }
}

TEST_F(FlareOcclusion, HiddenFlaresFadeOutAtTheirSpeedAndBackIn) {
  flare->fadeSpeed = 4;  // a full fade in 0.25 s
  Draw(0.1f);
  EXPECT_NEAR(flare->visibility(), 0.4f, 1e-4);
  // 0.4 + 4 * 0.2 would be 1.2, so this step also shows the clamp at 1.
  Draw(0.2f);
  EXPECT_FLOAT_EQ(flare->visibility(), 1);

  MeshRenderer* wall = Blocker(Geometry::Box({4, 4, 0.2f}), {0, 0, 6}, &opaque);
  Draw(0.1f);
  EXPECT_NEAR(flare->visibility(), 0.6f, 1e-4) << "fades, does not pop";
  // 0.6 - 4 * 0.2 would be -0.2, so the fade has to stop at 0.
  Draw(0.2f);
  EXPECT_FLOAT_EQ(flare->visibility(), 0);

  // Moving the wall aside shows the flare again.
  wall->transform().SetPosition(Vector3(10, 0, 6));
  Draw(0.1f);
  EXPECT_NEAR(flare->visibility(), 0.4f, 1e-4);
}

}  // namespace
}  // namespace dj
