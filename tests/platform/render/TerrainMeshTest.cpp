// Terrain meshes from height fields: the grid and its budget, slope normals, winding, layer
// blending, and the renderer finding its data and rebuilding only on change.
#include <gtest/gtest.h>

#include "TerrainStandIn.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/terrain/TerrainMesh.h"
#include "platform/render/terrain/TerrainRenderer.h"

namespace dj {
namespace {

HeightField Field(const StandInTerrainData& d) {
  HeightField f;
  EXPECT_TRUE(HeightField::FromAsset(d, f));
  return f;
}

TEST(TerrainMesh, GridFollowsTheHeightsWithinItsBudget) {
  struct Case {
    int resolution, budget, perSide;
  };
  // The side is the smaller of samples and budget: 513 samples are cut to 129, while a budget of
  // 1000 leaves 65 alone. A budget of 1 is raised to 2, the fewest that still make a square.
  const Case cases[] = {{17, 129, 17}, {513, 129, 129}, {65, 33, 33}, {65, 1000, 65}, {9, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution << " samples, budget " << c.budget);
    StandInTerrainData d;
    // Unequal sides, so a mix-up of x and z shows.
    d.size = Vector3(64, 8, 32);
    d.SetHeights(c.resolution, [](float u, float v) { return 0.5f + 0.5f * std::sin(6 * u) * std::cos(4 * v); });
    const HeightField f = Field(d);
    Mesh m;
    TerrainMesh::Build(f, nullptr, 0, c.budget, 10, m);
    ASSERT_EQ(m.vertexCount(), c.perSide * c.perSide);
    EXPECT_EQ(m.triangleCount(), 2 * (c.perSide - 1) * (c.perSide - 1));
    // Colours are filled in even when no layers are passed.
    EXPECT_EQ(m.colors.size(), m.vertices.size());
    // The last vertex is the far corner: a reduced grid must still reach the terrain's full edge.
    const Vector3 last = m.vertices.back();
    EXPECT_FLOAT_EQ(last.x, 64);
    EXPECT_FLOAT_EQ(last.z, 32);
    // Vertices of a reduced grid must lie on the original surface.
    for (const Vector3& p : m.vertices) ASSERT_NEAR(p.y, f.HeightAt(p.x, p.z), 1e-4f);
    // Clockwise from above: every face points up.
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], e = m.vertices[m.triangles[i + 2]];
      ASSERT_GT(Vector3::Cross(b - a, e - a).y, 0) << "triangle " << i / 3;
    }
  }
}

TEST(TerrainMesh, NormalsFollowTheSlopeAndUvsTile) {
  StandInTerrainData d;
  d.size = Vector3(100, 20, 50);
  d.SetHeights(11, [](float u, float) { return u; });  // rises 20 m over 100 m along x
  Mesh m;
  TerrainMesh::Build(Field(d), nullptr, 0, 129, 25, m);
  // The slope is 20 / 100 = 0.2, and the normal leans back against the rise, hence -0.2 in x.
  const Vector3 expected = Vector3(-0.2f, 1, 0).normalized();
  for (size_t i = 0; i < m.normals.size(); ++i) {
    ASSERT_NEAR(m.normals[i].x, expected.x, 1e-4f) << i;  // edges too
    ASSERT_NEAR(m.normals[i].y, expected.y, 1e-4f) << i;
    ASSERT_NEAR(m.normals[i].z, 0, 1e-4f) << i;
    // One texture tile covers 25 m, so u reaches 4 at x = 100 and v reaches 2 at z = 50.
    EXPECT_FLOAT_EQ(m.uv[i].x, m.vertices[i].x / 25);
    EXPECT_FLOAT_EQ(m.uv[i].y, m.vertices[i].z / 25);
  }
}

TEST(TerrainMesh, LayerColoursBlendByTheirWeights) {
  const Color grass(0.2f, 0.8f, 0.2f, 1), dirt(0.6f, 0.4f, 0.2f, 1);
  struct Case {
    const char* name;
    float w0, w1, w2;
    int colours;
    Color expected;
  };
  // Weights are divided by their sum: 0.5 and 1.5 add up to 2 and become 0.25 and 0.75. A sum of
  // zero cannot be divided, so layer 0 shows in full. The third layer has a weight but no entry
  // among the two colours, and counts as white.
  const Case cases[] = {
      {"grass only", 1, 0, 0, 2, grass},
      {"a quarter grass", 0.25f, 0.75f, 0, 2, grass * 0.25f + dirt * 0.75f},
      {"weights not summing to one", 0.5f, 1.5f, 0, 2, grass * 0.25f + dirt * 0.75f},
      {"no weight at all", 0, 0, 0, 2, grass},
      {"a layer without a colour", 0, 0, 1, 2, Color::white()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInTerrainData d;
    d.SetHeights(3, [](float, float) { return 0.0f; });
    d.alphamapWidth = d.alphamapHeight = 2;
    d.alphamapLayers = 3;
    d.alphamaps.clear();
    // Weights are stored texel by texel, three per texel. The four texels are identical, so
    // interpolating between them cannot change the result.
    for (int i = 0; i < 4; ++i) d.alphamaps.insert(d.alphamaps.end(), {c.w0, c.w1, c.w2});
    const Color colours[] = {grass, dirt};
    Mesh m;
    TerrainMesh::Build(Field(d), colours, c.colours, 129, 10, m);
    for (const Color& col : m.colors) {
      ASSERT_NEAR(col.r, c.expected.r, 1e-4f);
      ASSERT_NEAR(col.g, c.expected.g, 1e-4f);
      ASSERT_NEAR(col.b, c.expected.b, 1e-4f);
      ASSERT_FLOAT_EQ(col.a, 1);
    }
  }
}

TEST(TerrainRenderer, DrawsItsNeighboursDataAndRebuildsOnlyOnChange) {
  // The warning below is expected, so it is kept off the console. The setting is global and is
  // turned back on at the end.
  Log::SetEcho(false);
  LogCapture log;
  Engine engine;
  StandInTerrainData data, other;
  data.SetHeights(33, [](float u, float v) { return u * v; });
  data.SetTwoLayers(8, 8, [](float u, float) { return u; });
  other.SetHeights(5, [](float, float) { return 1.0f; });
  SceneObject* o = engine.activeScene().CreateObject("Hills");
  o->transform().SetPosition(Vector3(-50, 2, -50));
  auto* terrain = o->AddComponent<StandInTerrain>();
  auto* r = o->AddComponent<TerrainRenderer>();
  r->layers = {{Color(0, 1, 0, 1), nullptr}, {Color(1, 0, 0, 1), nullptr}};

  // Asking for bounds is what makes the renderer look for data, and finding none is what logs the
  // warning.
  EXPECT_FALSE(r->hasBounds()) << "nothing to draw yet";
  EXPECT_TRUE(log.Contains("no terrain data")) << "says so once";
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  // Set on the neighbouring component only; the renderer must find it by itself on the next
  // question.
  terrain->terrainData = &data;
  EXPECT_EQ(r->source(), &data);
  // The data is 100 x 10 x 100 and the heights run from 0 to 1. Placed at (-50, 2, -50), it spans
  // -50 to 50 across and 2 to 12 upwards.
  const Bounds b = r->bounds();
  EXPECT_NEAR(b.min().x, -50, 1e-3f);
  EXPECT_NEAR(b.max().z, 50, 1e-3f);
  EXPECT_NEAR(b.min().y, 2, 1e-3f);
  EXPECT_NEAR(b.max().y, 12, 1e-3f);
  EXPECT_NE(r->sharedMaterial(), nullptr) << "a default material";
  EXPECT_EQ(r->UpdateMesh().vertexCount(), 33 * 33);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  };
  // The steps build on each other, so their order matters. Heights and weights are noticed through
  // their revision counters; the weights step changes nothing but the counter. Layer colours and
  // maxResolution are edited directly, so the renderer has to spot those itself. Moving the object
  // does not touch the mesh.
  const Step steps[] = {
      {"nothing changed", [] {}, false},
      {"the object moved (placement only)", [&] { o->transform().SetPosition(Vector3(0, 0, 0)); }, false},
      {"heights changed", [&] { data.heights[5] = 1; ++data.revision; }, true},
      {"weights changed", [&] { ++data.layersRevision; }, true},
      {"a layer colour changed", [&] { r->layers[1].color = Color(0, 0, 1, 1); }, true},
      {"the budget changed", [&] { r->maxResolution = 17; }, true},
      {"its own data overrides the neighbour's", [&] { r->terrainData = &other; }, true},
      {"nothing changed again", [] {}, false},
  };
  for (const Step& s : steps) {
    const int before = r->rebuildCount();
    // Uses up any rebuild still pending, so that one is not counted against the step that follows.
    r->UpdateMesh();
    ASSERT_EQ(r->rebuildCount(), before) << s.what << ": settled before the change";
    s.change();
    r->UpdateMesh();
    EXPECT_EQ(r->rebuildCount() - before, s.rebuilds ? 1 : 0) << s.what;
  }
  // The data in use is now the renderer's own, with 5 samples a side, well under the limit of 17.
  EXPECT_EQ(r->UpdateMesh().vertexCount(), 5 * 5);

  // A textured layer contributes its colour times the texture's mean colour.
  Texture stripes(2, 2);
  stripes.SetPixel(0, 0, Color(1, 0, 0, 1));
  stripes.SetPixel(0, 1, Color(1, 0, 0, 1));
  stripes.SetPixel(1, 0, Color(0, 0, 1, 1));
  stripes.SetPixel(1, 1, Color(0, 0, 1, 1));
  // Two red and two blue pixels average to (0.5, 0, 0.5), and the white layer colour leaves that
  // as it is.
  r->layers[0] = {Color(1, 1, 1, 1), &stripes};
  const Color c = r->UpdateMesh().colors.front();  // `other` has no weights: layer 0 shows
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.g, 0, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  Log::SetEcho(true);
}

TEST(TerrainRenderer, HillsHideWhatLiesBehindThemFromTheCamera) {
  Engine engine;
  StandInTerrainData data;
  // Heights are scaled by the 20 m in y. The function is 0 at u = 0.4 and 0.6 and 1 at 0.5, so the
  // ridge stands between x = 40 and 60.
  data.size = Vector3(100, 20, 100);
  // A ridge 20 m high along x = 50, flat ground elsewhere.
  data.SetHeights(65, [](float u, float) { return std::max(0.0f, 1 - std::fabs(u - 0.5f) * 10); });
  SceneObject* o = engine.activeScene().CreateObject("Ridge");
  auto* r = o->AddComponent<TerrainRenderer>();
  r->terrainData = &data;
  r->layers = {{Color::white(), nullptr}};
  SceneObject* c = engine.activeScene().CreateObject("Main Camera");
  auto* cam = c->AddComponent<Camera>();
  struct Case {
    const char* name;
    Vector3 camera, source;
    bool hidden;
  };
  // The high source is seen because the line is at 2 + 0.8 * 38 = 32.4 m when it passes x = 50,
  // above the 20 m crest. The line to the source beside the terrain leaves the ground area at z =
  // 100, where x is only 35, before the ridge starts.
  const Case cases[] = {
      {"on this side of the ridge", {10, 2, 50}, {30, 2, 50}, false},
      {"just behind the ridge", {10, 2, 50}, {60, 2, 50}, true},
      {"behind it but high above", {10, 2, 50}, {60, 40, 50}, false},
      {"beside the terrain", {10, 2, 50}, {60, 2, 150}, false},
      // From under the ground its back faces are not drawn: nothing hides the source.
      {"camera below the ground", {10, -5, 50}, {30, 2, 50}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // IsOccluded takes the camera rather than a point, so the object has to be moved for both
    // checks to look from the same place.
    c->transform().SetPosition(k.camera);
    // The second argument is the whole way to the source, not a unit direction.
    EXPECT_EQ(r->BlocksSegment(k.camera, k.source - k.camera, 1), k.hidden);
    // The terrain is not passed in: the flare check has to find it in the scene and agree with the
    // direct test.
    EXPECT_EQ(LensFlare::IsOccluded(*cam, k.source), k.hidden);
  }
}

}  // namespace
}  // namespace dj
