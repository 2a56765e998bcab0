// Far-away stand-ins of meshes: the clustered copy keeps a closed surface closed, its
// outward winding, its volume and its parts; the mesh hands out its levels and keeps full
// detail once edited while in use; the scene side picks the level by size on screen and
// leaves out specks at the low quality levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLod.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SceneRenderer.h"

namespace dj {
namespace {

/// A dense two-part mesh: a sphere (part 0) with a box beside it (part 1).
std::unique_ptr<Mesh> TwoParts() {
  auto m = std::make_unique<Mesh>();
  m->AppendPart(*Geometry::Sphere(1.0f, 64, 96), Matrix4x4::identity());
  m->AppendPart(*Geometry::Box({0.6f, 0.6f, 0.6f}), Matrix4x4::Translate({1.4f, 0, 0}));
  m->RecalculateBounds();
  return m;
}

// Welded by position, every edge is used as often one way round as the other: no cracks,
// and no triangle turned inside out against its neighbours.
::testing::AssertionResult Closed(const Mesh& m) {
  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<int> w;
  for (const Vector3& p : m.vertices)
    w.push_back(ids.emplace(std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)),
                            static_cast<int>(ids.size())).first->second);
  std::map<std::pair<int, int>, int> directed;
  for (size_t i = 0; i < m.triangles.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++directed[{w[m.triangles[i + k]], w[m.triangles[i + (k + 1) % 3]]}];
  for (const auto& [e, n] : directed) {
    auto back = directed.find({e.second, e.first});
    if (back == directed.end() || back->second != n)
      return ::testing::AssertionFailure() << "edge " << e.first << "-" << e.second << " used " << n << "x one way";
  }
  return ::testing::AssertionSuccess();
}

float Volume(const Mesh& m, int part) {
  double v = 0;
  const SubMesh& s = m.subMeshes[part];
  for (int i = s.indexStart; i < s.indexStart + s.indexCount; i += 3) {
    const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

TEST(MeshLod, ClusteredCopiesStayClosedOutwardAndInTheirParts) {
  auto src = TwoParts();
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    auto lod = MeshLod::Simplify(*src, MeshLod::kCellsAcross[level]);
    ASSERT_NE(lod, nullptr);
    EXPECT_LT(lod->triangleCount(), src->triangleCount() / (level == 1 ? 2 : 6));
    EXPECT_TRUE(Closed(*lod));
    ASSERT_EQ(lod->subMeshes.size(), 2u);
    for (int part = 0; part < 2; ++part) {
      EXPECT_GT(lod->subMeshes[part].indexCount, 0);
      // The sphere keeps most of its volume, the box (8 corners, nothing to merge) all of it.
      EXPECT_NEAR(Volume(*lod, part), Volume(*src, part), 0.12f * Volume(*src, part)) << "part " << part;
    }
    ASSERT_EQ(lod->normals.size(), lod->vertices.size());
  }
  // Already coarse: a second mesh would gain nothing.
  EXPECT_EQ(MeshLod::Simplify(*Geometry::Box(), MeshLod::kCellsAcross[1]), nullptr);
}

TEST(MeshLod, MeshHandsOutLevelsUntilEditedInUse) {
  auto small = Geometry::Box();
  EXPECT_EQ(&small->Lod(2), small.get());  // too few triangles to bother
  auto big = TwoParts();
  bool wanted = false;
  EXPECT_EQ(&big->Lod(1, false, &wanted), big.get());  // not built on request...
  EXPECT_TRUE(wanted);
  const Mesh* one = &big->Lod(1);
  const Mesh* two = &big->Lod(2);
  EXPECT_NE(one, big.get());
  EXPECT_LT(two->triangleCount(), one->triangleCount());
  EXPECT_EQ(&big->Lod(1), one);  // ...and kept once built
  EXPECT_EQ(&big->Lod(0), big.get());
  // A dent after its levels were in use: from then on the mesh is drawn as it is.
  big->vertices[0] *= 0.9f;
  big->MarkChanged();
  EXPECT_EQ(&big->Lod(1), big.get());
  EXPECT_EQ(&big->Lod(2), big.get());
  // A copy starts without levels of its own and builds them for itself.
  Mesh copy(*TwoParts());
  EXPECT_NE(&copy.Lod(1), &copy);
}

struct WideScreen {
  int w = Screen::width(), h = Screen::height();
  WideScreen() { Screen::SetSize(1280, 720); }
  ~WideScreen() { Screen::SetSize(w, h); }
};

TEST(MeshLod, TheSceneDrawsCoarserFarAndSkipsSpecksAtLowLevels) {
  WideScreen screen;
  const int level = QualitySettings::GetQualityLevel();
  Engine engine;
  Scene& scene = engine.activeScene();
  SceneObject* camObj = scene.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60;
  cam->farClipPlane = 5000;
  Material paint(Material::Shader::Lit);
  auto add = [&](std::unique_ptr<Mesh> mesh, float z) {
    SceneObject* o = scene.CreateObject("Thing");
    o->transform().SetPosition({0, 0, z});
    const Mesh* m = mesh.get();
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterials({&paint, &paint});
    return m;
  };
  const Mesh* near = add(TwoParts(), 5);
  const Mesh* mid = add(TwoParts(), 30);
  const Mesh* far = add(TwoParts(), 300);
  add(Geometry::Box({0.2f, 0.2f, 0.2f}), 400);  // about a pixel at 720 lines
  struct Case {
    int quality;
    int nearLevel, midLevel, farLevel;
    size_t items;  // two parts for each sphere-and-box, one for the speck if drawn
  };
  const Case cases[] = {{0, 0, 2, 2, 6}, {2, 0, 1, 2, 6}, {5, 0, 0, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    QualitySettings::SetQualityLevel(c.quality);
    SceneRenderer renderer;
    CameraFrame frame;
    for (int i = 0; i < 3; ++i) renderer.Build(*cam, frame, false, i + 1);  // levels are built a few a frame
    EXPECT_EQ(frame.opaque.size(), c.items);
    auto drawn = [&](const Mesh* m, int lod) {
      const Mesh* want = &m->Lod(lod);
      for (const DrawItem& it : frame.opaque)
        if (it.mesh == want) return true;
      return false;
    };
    EXPECT_TRUE(drawn(near, c.nearLevel));
    EXPECT_TRUE(drawn(mid, c.midLevel));
    EXPECT_TRUE(drawn(far, c.farLevel));
  }
  QualitySettings::SetQualityLevel(level);
}

}  // namespace
}  // namespace dj
