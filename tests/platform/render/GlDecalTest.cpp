// A decal projected from above paints the ground and the top of a box inside its volume,
// and neither the box's upright sides nor the ground outside it.
#include "GlGapsFixture.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/Geometry.h"

namespace dj {
namespace {

using GlDecal = GlGapsScene;

// Renders a grey ground and crate under a red decal pointing straight down, then reads back the
// pixel at chosen world points. Every material is unlit, so a pixel shows either the decal's red
// or the surface's grey, and two colour predicates with wide tolerances tell them apart. A second
// frame checks that the decal mesh is reused.
bool Red(Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool Grey(Color32 c) { return c.r > 60 && std::abs(c.r - c.g) < 20 && std::abs(c.r - c.b) < 20; }

TEST_F(GlDecal, PaintsTheSurfacesInsideItsBoxThatFaceIt) {
  Camera* cam = MainCamera({0, 4, -4}, {0, 0, 0});
  Material* grey = Unlit(Color(0.5f, 0.5f, 0.5f, 1));
  Object("Ground", Geometry::Plane(10, 10, 4), grey, {0, 0, 0});
  Object("Crate", Geometry::Box({1, 1, 1}), grey, {0.6f, 0.5f, 0});
  SceneObject* o = engine_->activeScene().CreateObject("Marking");
  o->transform().SetPosition({0, 2, 0});
  o->transform().SetEulerAngles({90, 0, 0});
  auto* decal = o->AddComponent<DecalProjector>();
  decal->size = Vector3(2, 2, 3);
  decal->SetSharedMaterial(Unlit(Color(1, 0, 0, 1), Material::RenderMode::Transparent));
  Frame();
  struct Probe {
    const char* what;
    Vector3 world;
    bool red;
  };
  // The decal is 2 wide around x = 0, so it ends at x = 1. The crate spans 0.1 to 1.1, so the last
  // point is still on its top but 0.06 past the decal.
  const Probe probes[] = {
      {"ground inside the box", {-0.6f, 0, 0.3f}, true},
      {"ground outside the box", {-2, 0, 0}, false},
      {"top of the crate", {0.5f, 1, 0}, true},
      {"front of the crate", {0.5f, 0.5f, -0.5f}, false},
      {"crate top beyond the box edge", {1.06f, 1, 0}, false},
  };
  for (const Probe& p : probes) {
    const Color32 c = At(cam->WorldToScreenPoint(p.world));
    if (p.red) EXPECT_TRUE(Red(c)) << p.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    else EXPECT_TRUE(Grey(c)) << p.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  EXPECT_EQ(decal->rebuildCount(), 1);
  Frame();
  EXPECT_EQ(decal->rebuildCount(), 1) << "a still scene keeps its decal mesh";
}

}  // namespace
}  // namespace dj
