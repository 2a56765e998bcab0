// Decals projected onto the meshes their box overlaps: which surfaces receive, how much of
// them, the texture coordinates across the box, and rebuilding only when something moved.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace dj {
namespace {

// Sums half the cross product of two edges for each index triple. Writing the bound as i + 2
// avoids unsigned underflow on an empty mesh, which gives 0, the value expected where nothing
// receives the decal.
float Area(const Mesh& m) {
  float a = 0;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const Vector3 p = m.vertices[m.triangles[i]], q = m.vertices[m.triangles[i + 1]], r = m.vertices[m.triangles[i + 2]];
    a += 0.5f * Vector3::Cross(q - p, r - p).magnitude();
  }
  return a;
}

class DecalProjection : public ::testing::Test {
 protected:
  DecalProjection() {
    glass.renderMode = Material::RenderMode::Transparent;
    // A 2 × 2 m box, 1 m deep, looking straight down from 0.5 m above the ground.
    SceneObject* o = engine.activeScene().CreateObject("Marking");
    o->transform().SetPosition(Vector3(0, 0.5f, 0));
    o->transform().SetEulerAngles(Vector3(90, 0, 0));
    decal = o->AddComponent<DecalProjector>();
    // The box starts at the projector and reaches 1 m along its view direction, so it spans
    // heights 0.5 to -0.5 and ground at height 0 lies in the middle of it.
    decal->size = Vector3(2, 2, 1);
  }
  // Builds a scene object that can receive the decal and hands the mesh over to its filter.
  // Without a material it uses paint, which keeps the default render mode, unlike glass.
  MeshRenderer* Receiver(std::unique_ptr<Mesh> mesh, Vector3 at, Vector3 euler = {}, Material* m = nullptr) {
    SceneObject* o = engine.activeScene().CreateObject("Receiver");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m ? m : &paint);
    return r;
  }

  Engine engine;
  Material paint, glass;
  DecalProjector* decal = nullptr;
};

TEST_F(DecalProjection, ReceivingSurfacesAreClippedToTheBox) {
  struct Case {
    const char* name;
    float width;    // of a square ground plane
    Vector3 at, euler;
    bool transparent;
    float area;     // m² of decal
  };
  // Seen from above the decal still covers 2 × 2 m, but the sloping surface under it is larger by
  // 1 / cos 20°, about 4.26 m². The slope rises and falls by 0.36 m across the box, so at height
  // 0.1 it stays within the box's depth and is not cut there.
  const float tilted = 2 * 2 / std::cos(20 * 3.14159265f / 180);
  const Case cases[] = {
      {"ground wider than the box", 10, {0, 0, 0}, {}, false, 4},
      {"ground smaller than the box", 1, {0, 0, 0}, {}, false, 1},
      {"ground half in", 10, {5, 0, 0}, {}, false, 2},
      {"slope of 20 degrees", 10, {0, 0.1f, 0}, {20, 0, 0}, false, tilted},
      {"ground facing away", 10, {0, 0, 0}, {180, 0, 0}, false, 0},
      {"wall along the projection", 10, {0, 0, 0}, {0, 0, 90}, false, 0},
      {"transparent ground", 10, {0, 0, 0}, {}, true, 0},
      {"ground below the box", 10, {0, -1, 0}, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer* r = Receiver(Geometry::Plane(c.width, c.width, 4), c.at, c.euler, c.transparent ? &glass : &paint);
    const Mesh& m = decal->UpdateGeometry();
    EXPECT_NEAR(Area(m), c.area, 0.02f);
    // The sizes are asserted before the loop because it indexes the normals by vertex number.
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      const Vector3 p = m.vertices[i];
      // Inside the box, give or take the lift along the normal.
      EXPECT_LE(std::fabs(p.x), 1 + decal->surfaceOffset);
      EXPECT_LE(std::fabs(p.z), 1 + decal->surfaceOffset);
      // A dot product above 0.5 means within 60 degrees of straight up; the 20 degree slope gives
      // about 0.94.
      EXPECT_GT(Vector3::Dot(m.normals[i], Vector3::up()), 0.5f) << "faces the projector";
    }
    // The receiver goes at once, so the next case measures its own surface and not the sum of
    // both.
    engine.DestroyImmediate(r->gameObject());
  }
}

TEST_F(DecalProjection, TextureRunsAcrossTheBoxAndSitsJustAboveTheSurface) {
  Receiver(Geometry::Plane(10, 10, 3), {0, 0, 0});
  const Mesh& m = decal->UpdateGeometry();
  // An empty mesh would pass the loop without checking anything, and the winding check below reads
  // the first three indices.
  ASSERT_GT(m.vertexCount(), 3);
  const Transform& t = decal->transform();
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vector3 p = m.vertices[i];
    // On level ground the normal is straight up, so the whole lift appears in y.
    EXPECT_NEAR(p.y, decal->surfaceOffset, 1e-4f);
    // u runs along the box's x, v along its y, 0..1 edge to edge.
    EXPECT_NEAR(m.uv[i].x, Vector3::Dot(p, t.right()) / 2 + 0.5f, 1e-3f);
    // The projector's right and up axes are both horizontal here and its position is straight
    // above the origin, so the world position can be used without subtracting the projector's. A
    // point 1 m along an axis gives 1/2 + 0.5 = 1, the edge of the texture.
    EXPECT_NEAR(m.uv[i].y, Vector3::Dot(p, t.up()) / 2 + 0.5f, 1e-3f);
    EXPECT_GE(m.uv[i].x, -1e-4f);
    EXPECT_LE(m.uv[i].x, 1 + 1e-4f);
  }
  // Front faces point up, like the ground's (clockwise seen from above).
  const Vector3 a = m.vertices[m.triangles[0]], b = m.vertices[m.triangles[1]], c = m.vertices[m.triangles[2]];
  // In this left-handed space a clockwise triangle seen from above has a cross product that points
  // up.
  EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), Vector3::up()), 0);
}

TEST_F(DecalProjection, RebuildsOnlyWhenTheBoxOrAReceiverChanges) {
  MeshRenderer* ground = Receiver(Geometry::Plane(10, 10, 2), {0, 0, 0});
  MeshRenderer* far = Receiver(Geometry::Plane(1, 1, 1), {50, 0, 0});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  };
  // The steps run in order on one scene and each starts from what the last one left: the far plane
  // moves while outside, later enters the box, and is then switched off. Moving the ground by 0.5
  // m still leaves the box fully covered, yet it has to count as a change.
  const Step steps[] = {
      {"first use", [] {}, true},
      {"nothing moved", [] {}, false},
      {"a renderer outside the box moved", [&] { far->transform().SetPosition({60, 0, 0}); }, false},
      {"the receiver moved", [&] { ground->transform().SetPosition({0.5f, 0, 0}); }, true},
      {"its mesh changed", [&] { ground->gameObject()->GetComponent<MeshFilter>()->mesh()->MarkChanged(); }, true},
      {"the projector turned", [&] { decal->transform().SetEulerAngles({80, 0, 0}); }, true},
      {"a receiver came into the box", [&] { far->transform().SetPosition({0, 0.2f, 0}); }, true},
      {"a receiver was switched off", [&] { far->SetEnabled(false); }, true},
      {"nothing moved again", [] {}, false},
  };
  int before = decal->rebuildCount();
  for (const Step& s : steps) {
    s.change();
    decal->UpdateGeometry();
    // Comparing the difference with exactly 1 also catches a change that rebuilds twice in one
    // update.
    EXPECT_EQ(decal->rebuildCount() - before, s.rebuilds ? 1 : 0) << s.what;
    before = decal->rebuildCount();
  }
}

}  // namespace
}  // namespace dj
