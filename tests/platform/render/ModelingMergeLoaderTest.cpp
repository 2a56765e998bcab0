// The modelling kit's plumbing: merging parts into sub-meshes (and Mesh::Append keeping
// them), the "kit/" loader's parameters and errors, and the "models/" library.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/modeling/Kit.h"

namespace dj {
namespace {

// Checks merging, appending, painting and path-driven building of meshes by measuring the results.
// A mesh is read as one flat list of triangle indices, and a sub-mesh is a start and count within
// it, so most checks compare ranges, bounds and colours. The volume sums signed tetrahedra from
// the origin, which is positive for a closed mesh only when its winding faces outward on balance.
// Later tests go from a path string to a mesh, first by calling the kit loader directly and then
// through Resources, which hands back the mesh it already has for a repeated path.
float Volume(const Mesh& m) {
  double v = 0;
  for (size_t i = 0; i < m.triangles.size(); i += 3)
    v += Vector3::Dot(m.vertices[m.triangles[i]], Vector3::Cross(m.vertices[m.triangles[i + 1]], m.vertices[m.triangles[i + 2]])) / 6.0;
  return static_cast<float>(v);
}

// Bounds of the vertices used by one sub-mesh.
Bounds PartBounds(const Mesh& m, int part) {
  // The part must hold at least one index: the first one seeds both corners before the loop runs,
  // so an empty part would read an index that is not its own.
  const SubMesh& s = m.subMeshes[part];
  Vector3 lo = m.vertices[m.triangles[s.indexStart]], hi = lo;
  for (int i = s.indexStart; i < s.indexStart + s.indexCount; ++i) {
    lo = Vector3::Min(lo, m.vertices[m.triangles[i]]);
    hi = Vector3::Max(hi, m.vertices[m.triangles[i]]);
  }
  return Bounds::FromMinMax(lo, hi);
}

TEST(ModelingMerge, PartsWithOneMaterialShareASubMesh) {
  std::unique_ptr<Mesh> box = Primitives::Box();
  std::unique_ptr<Mesh> ball = Primitives::Sphere();
  const int boxTris = box->triangleCount(), ballTris = ball->triangleCount();
  std::unique_ptr<Mesh> m = MeshOps::Merge({{box.get(), Matrix4x4::Translate({-5, 0, 0}), 0},
                                            {ball.get(), Matrix4x4::Translate({5, 0, 0}), 2},
                                            {box.get(), Matrix4x4::Translate({0, 5, 0}), 0},
                                            {nullptr, Matrix4x4::identity(), 7}});
  // The highest slot that holds a real mesh sets the count, so the null entry's slot 7 does not
  // stretch the list to eight.
  ASSERT_EQ(m->subMeshes.size(), 3u);  // slot 1 is kept, empty, so slot 2 stays material 2
  // Two boxes at three indices per triangle give the factor of 6.
  EXPECT_EQ(m->subMeshes[0].indexCount, 6 * boxTris);
  EXPECT_EQ(m->subMeshes[1].indexCount, 0);
  EXPECT_EQ(m->subMeshes[2].indexCount, 3 * ballTris);
  EXPECT_EQ(m->subMeshes[2].indexStart, m->subMeshes[0].indexCount);
  EXPECT_EQ(m->subMeshes[2].indexStart + m->subMeshes[2].indexCount, static_cast<int>(m->triangles.size()));
  EXPECT_NEAR(PartBounds(*m, 2).center.x, 5, 1e-4f);
  // Both boxes sit in part 0, so its bounds span the two: the left one reaches -5 - 0.5 = -5.5 in
  // x, the raised one 5 + 0.5 = 5.5 in y.
  EXPECT_NEAR(PartBounds(*m, 0).min().x, -5.5f, 1e-4f);
  EXPECT_NEAR(PartBounds(*m, 0).max().y, 5.5f, 1e-4f);
  // Each part's indices must be shifted past the vertices of the parts before it and stay inside
  // the merged array.
  for (int t : m->triangles) ASSERT_LT(t, m->vertexCount());

  // A mirrored part keeps its fronts outside.
  std::unique_ptr<Mesh> mirrored = MeshOps::Merge({{box.get(), Matrix4x4::Scale({-1, 1, 1}), 0}});
  // Scaling x by -1 turns the winding inside out. Unless the merge reverses the triangles as well,
  // this volume comes out as -1.
  EXPECT_NEAR(Volume(*mirrored), 1, 1e-4f);
  // The box is centred on the origin, so an outward normal has a positive dot product with its own
  // vertex position.
  EXPECT_GT(mirrored->normals[0].x * mirrored->vertices[0].x + mirrored->normals[0].y * mirrored->vertices[0].y +
                mirrored->normals[0].z * mirrored->vertices[0].z, 0);
}

TEST(ModelingMerge, AppendAndCopyKeepSubMeshesConsistent) {
  std::unique_ptr<Mesh> a = Primitives::Box(), b = Primitives::Box();
  std::unique_ptr<Mesh> twoParts = MeshOps::Merge({{a.get(), Matrix4x4::identity(), 0}, {b.get(), Matrix4x4::identity(), 1}});
  // Counts indices, not triangles, to match indexStart and indexCount.
  const int n = a->triangleCount() * 3;

  Mesh plain;
  plain.Append(*a, Matrix4x4::identity());
  plain.Append(*b, Matrix4x4::identity());
  EXPECT_TRUE(plain.subMeshes.empty()) << "two unsplit meshes stay one part";
  EXPECT_EQ(plain.partCount(), 1);

  // The target already holds 2n indices without a split. Adding a split mesh forces one, so the
  // parts start at 0, 2n and 3n, and 4n indices are in use.
  plain.Append(*twoParts, Matrix4x4::Translate({3, 0, 0}));
  ASSERT_EQ(plain.subMeshes.size(), 3u);  // its own triangles became part 0, then two more
  EXPECT_EQ(plain.subMeshes[0].indexStart, 0);
  EXPECT_EQ(plain.subMeshes[0].indexCount, 2 * n);
  EXPECT_EQ(plain.subMeshes[1].indexStart, 2 * n);
  EXPECT_EQ(plain.subMeshes[2].indexStart, 3 * n);
  EXPECT_EQ(plain.subMeshes[2].indexCount, n);

  // The return value is the new part's index: parts 0 to 2 exist, so this one is 3.
  EXPECT_EQ(plain.AppendPart(*a, Matrix4x4::identity()), 3);
  Mesh copy(plain);
  ASSERT_EQ(copy.subMeshes.size(), 4u);
  EXPECT_EQ(copy.subMeshes[3].indexStart + copy.subMeshes[3].indexCount, static_cast<int>(copy.triangles.size()));
  copy.Clear();
  EXPECT_TRUE(copy.subMeshes.empty());
  // With no sub-meshes listed, partCount is 1 for a mesh with triangles, as above, and 0 once the
  // triangles are gone too.
  EXPECT_EQ(copy.partCount(), 0);
}

TEST(ModelingMerge, PaintPartColoursOnlyThatPart) {
  std::unique_ptr<Mesh> a = Primitives::Box();
  std::unique_ptr<Mesh> m = MeshOps::Merge({{a.get(), Matrix4x4::identity(), 0}, {a.get(), Matrix4x4::Translate({2, 0, 0}), 1}});
  MeshOps::PaintPart(*m, 1, Color::red());
  // The boxes span x from -0.5 to 0.5 and from 1.5 to 2.5, so x = 1 separates them. Painting one
  // part must still leave a colour, white, on the vertices of the other.
  for (size_t i = 0; i < m->vertices.size(); ++i) EXPECT_EQ(m->colors[i], m->vertices[i].x > 1 ? Color::red() : Color::white());
}

TEST(ModelingKitLoader, ParsesShapesAndParameters) {
  struct Case { const char* path; Vector3 size; Vector3 centre; };
  // Sizes follow from the parameters: the torus is 2 * (1 + 0.25) = 2.5 wide and 2 * 0.25 = 0.5
  // high. The ramp stands on y = 0, so its centre is at half its height, while the others are
  // centred on the origin.
  const Case cases[] = {
      {"kit/roundedbox?size=4,1,2&radius=0.1&segments=3", {4, 1, 2}, {0, 0, 0}},
      {"kit/box?size=2", {2, 2, 2}, {0, 0, 0}},
      {"kit/cylinder?radius=0.5&height=2&segments=24", {1, 2, 1}, {0, 0, 0}},
      {"kit/ramp?width=4&length=6&height=1.5", {4, 1.5f, 6}, {0, 0.75f, 0}},
      {"kit/plane?width=20&length=8&cell=2", {20, 0, 8}, {0, 0, 0}},
      {"kit/torus?radius=1&tube=0.25", {2.5f, 0.5f, 2.5f}, {0, 0, 0}},
      {"kit/panel?width=3&height=1&depth=0.1", {3, 1, 0.1f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    std::unique_ptr<Mesh> m = KitLoader::Build(c.path);
    EXPECT_EQ(log.lines().size(), 0u);
    const Vector3 size = m->bounds().size(), centre = m->bounds().center;
    for (int k = 0; k < 3; ++k) {
      // The tolerance grows with the size, 0.4 for a 20 m plane, but has a floor of 0.02 so that
      // the plane's zero height is not held to an exact match.
      EXPECT_NEAR(size[k], c.size[k], 0.02f * std::max(1.0f, c.size[k])) << "axis " << k;
      EXPECT_NEAR(centre[k], c.centre[k], 0.02f) << "axis " << k;
    }
  }
  // Shared parameters reach the builder: colour, smoothing, UV tile.
  std::unique_ptr<Mesh> red = KitLoader::Build("kit/box?color=E8322F&uv=0.5");
  EXPECT_EQ(Color32::FromColor(red->colors[0]), (Color32{0xE8, 0x32, 0x2F, 0xFF}));
  float maxU = 0;
  for (const Vector2& uv : red->uv) maxU = std::max(maxU, std::fabs(uv.x));
  EXPECT_NEAR(maxU, 1.0f, 1e-4f);  // half a metre from the centre, tiles of 0.5 m
  // The high end of the ramp is at +z.
  std::unique_ptr<Mesh> ramp = KitLoader::Build("kit/ramp?width=4&length=6&height=1.5");
  for (const Vector3& v : ramp->vertices)
    if (v.y > 1.4f) { EXPECT_GT(v.z, 2.9f); }
}

TEST(ModelingKitLoader, BadParametersLogOneLineAndUseTheNearestValid) {
  struct Case { const char* path; const char* logged; Vector3 size; };
  // A number out of range is clamped: radius -2 becomes 0.001, hence a sphere 0.002 across. Text
  // that does not parse falls back to the default, and the path's other parameters still count, as
  // height=2 does beside the clamped segments. An unknown shape still yields a mesh of unit size,
  // not null.
  const Case cases[] = {
      {"kit/sphere?radius=-2", "parameter 'radius' -2 is outside", {0.002f, 0.002f, 0.002f}},
      {"kit/box?size=abc", "parameter 'size' 'abc' is not x,y,z", {1, 1, 1}},
      {"kit/box?size=1,2", "parameter 'size' '1,2' is not x,y,z", {1, 1, 1}},
      {"kit/cylinder?segments=2.5", "parameter 'segments' '2.5' is not a whole number", {1, 1, 1}},
      {"kit/cylinder?segments=100000&height=2", "parameter 'segments' 100000 is outside 3..512; using 512", {1, 2, 1}},
      {"kit/box?wobble=3", "parameter 'wobble' is not a parameter of 'box'", {1, 1, 1}},
      {"kit/box?size", "parameter 'size' has no value", {1, 1, 1}},
      {"kit/teapot?size=3", "unknown kit shape 'teapot'", {1, 1, 1}},
      {"kit/box?color=purple", "parameter 'color' 'purple' is not RRGGBB", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    std::unique_ptr<Mesh> m = KitLoader::Build(c.path);
    // Must stop the test on failure, because the message below indexes the first logged line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(c.logged)) << log.lines()[0].message;
    EXPECT_TRUE(log.Contains(std::string("'") + c.path + "'")) << "names the path";
    const Vector3 size = m->bounds().size();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 0.02f * c.size[k]);
  }
}

TEST(ModelingKitLoader, ResourcesBuildOnceAndServeModels) {
  Mesh* a = Resources::Load<Mesh>("kit/sphere?radius=2");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Resources::Load<Mesh>("kit/sphere?radius=2"), a);
  EXPECT_NEAR(a->bounds().size().x, 4, 0.01f);

  int built = 0;
  ModelLibrary::Register("models/Test/Crate", [&built] {
    ++built;
    BoxSettings s;
    s.size = {2, 2, 2};
    return Primitives::Box(s);
  });
  Mesh* crate = Resources::Load<Mesh>("models/Test/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(Resources::Load<Mesh>("models/Test/Crate"), crate);
  // Read before the direct ModelLibrary::Build below, so the count covers the two Resources loads
  // alone.
  EXPECT_EQ(built, 1);
  // The mesh takes its name from the last segment of the path.
  EXPECT_EQ(crate->name(), "Crate");
  EXPECT_NE(ModelLibrary::Build("Test/Crate"), nullptr) << "the prefix is optional";

  LogCapture log;
  // Unlike an unknown kit shape, an unregistered model gives null, so callers have to check for
  // it.
  EXPECT_EQ(Resources::Load<Mesh>("models/Test/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("no model builder registered for 'models/Test/Nothing'"));
}

}  // namespace
}  // namespace dj
