// Scene-side render objects on the null backend: meshes and their instance copies,
// procedural geometry, renderer bounds, materials and instance materials, quality levels.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RendererBounds.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/core/TypeInfo.h"

namespace dj {
namespace {

// Tests the scene-side render objects through their public calls: shapes, mesh and material
// copies, renderer bounds, quality levels, generated sprites, registered fields and the reusable
// sort. Tests that need scene objects build their own Engine and add components to its active
// scene. A recurring rule is that asking a component for its own mesh or material makes a copy
// once, while the shared asset stays as it was. Quality settings are process-wide, so the test
// that changes them puts the old level back.
TEST(Geometry, EveryShapeIsClosedOutwardAndConsistent) {
  struct Case {
    const char* name;
    std::unique_ptr<Mesh> mesh;
    Vector3 size;     // expected bounds size
    bool closed;      // a solid whose face normals all point away from the centre
  };
  // The expected size is the full extent, not the half. For the wheel, 0.74 is 2 * (0.35 + 0.02),
  // with its 0.25 width along x. Ramp and plane are marked not closed, so they skip the check
  // against the centre.
  Case cases[] = {
      {"box", Geometry::Box({2, 1, 3}), {2, 1, 3}, true},
      {"cylinder", Geometry::Cylinder(0.5f, 2, 16), {1, 2, 1}, true},
      {"wheel", Geometry::Wheel(0.35f, 0.25f, 20, 0.02f), {0.25f, 0.74f, 0.74f}, true},
      {"sphere", Geometry::Sphere(1, 12, 16), {2, 2, 2}, true},
      {"capsule", Geometry::Capsule(0.5f, 3, 6, 12), {1, 3, 1}, true},
      {"ramp", Geometry::Ramp(4, 6, 1.5f), {4, 1.5f, 6}, false},
      {"plane", Geometry::Plane(10, 20, 3), {10, 0, 20}, false},
  };
  for (Case& c : cases) {
    const Mesh& m = *c.mesh;
    SCOPED_TRACE(c.name);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    Vector3 size = m.bounds().size();
    // The tolerance leaves room for round shapes built from flat segments.
    EXPECT_NEAR(size.x, c.size.x, 0.02f);
    EXPECT_NEAR(size.y, c.size.y, 0.02f);
    EXPECT_NEAR(size.z, c.size.z, 0.02f);
    const Vector3 centre = m.bounds().center;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
      // Checked before the indices are used, since a bad one would read past the end of the
      // vertices.
      ASSERT_LT(std::max({a, b, d}), m.vertexCount());
      Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
      // The cross product of two edges is twice the triangle's area in length. Where corners
      // coincide it is near zero and has no usable direction, so the sign tests below would be
      // noise.
      if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles
      // Winding agrees with the stored normals (clockwise fronts).
      Vector3 n = m.normals[a] + m.normals[b] + m.normals[d];
      // The sum is left unnormalised because only the sign of the dot product counts. Zero fails
      // too, so missing normals are caught.
      EXPECT_GT(Vector3::Dot(face, n), 0) << "triangle " << i / 3;
      if (c.closed) {
        Vector3 mid = (m.vertices[a] + m.vertices[b] + m.vertices[d]) / 3.0f;
        // For these convex solids an outward face points the same way as the line from the centre
        // to its middle. The small negative limit absorbs rounding.
        EXPECT_GE(Vector3::Dot(face, mid - centre), -1e-6f) << "triangle " << i / 3;
      }
    }
  }
}

TEST(Geometry, RoadStripFollowsThePointsAndRejectsTooFew) {
  auto road = Geometry::RoadStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, 8, 4);
  // Three points give three cross-sections of two vertices, and the two stretches between them
  // take two triangles each.
  EXPECT_EQ(road->vertexCount(), 6);
  EXPECT_EQ(road->triangleCount(), 4);
  // The v coordinate is distance along the road divided by the tile length: 10 for the first
  // stretch, sqrt(200) or about 14.14 for the diagonal, so 24.14 / 4 is about 6.04.
  EXPECT_NEAR(road->uv.back().y, (10 + std::sqrt(200.0f)) / 4, 1e-3f);
  EXPECT_NEAR(road->vertices[0].x, -4, 1e-4f);  // left edge of the first cross-section
  // One point has no direction to build across. The result is an empty mesh rather than null, so
  // callers can use it without a check.
  EXPECT_EQ(Geometry::RoadStrip({{0, 0, 0}})->vertexCount(), 0);
}

TEST(Mesh, RecalculateNormalsAndBoundsAndInstanceCopies) {
  Engine engine;
  auto quad = std::make_unique<Mesh>();
  quad->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  quad->triangles = {0, 1, 2, 0, 2, 3, 0, 9, 1};  // the last one names a missing vertex
  quad->RecalculateNormals();
  quad->RecalculateBounds();
  // The winding 0, 1, 2 gives edges (0,0,1) and (1,0,1), whose cross product is (0,1,0). The
  // normals must stay straight up despite index 9, which has no vertex among the four.
  for (const Vector3& n : quad->normals) EXPECT_NEAR(n.y, 1, 1e-5f);
  EXPECT_EQ(quad->bounds().center, Vector3(0.5f, 0, 0.5f));

  SceneObject* a = engine.activeScene().CreateObject("A");
  SceneObject* b = engine.activeScene().CreateObject("B");
  auto* fa = a->AddComponent<MeshFilter>();
  auto* fb = b->AddComponent<MeshFilter>();
  fa->sharedMesh = quad.get();
  fb->sharedMesh = quad.get();
  // mesh() gives this filter its own copy, while sharedMesh on the other filter keeps naming the
  // original.
  Mesh* own = fa->mesh();
  ASSERT_NE(own, quad.get());
  EXPECT_EQ(fa->mesh(), own);  // made once
  own->vertices[0].y = 5;
  // The vertices are written directly, so the edit is announced by hand.
  own->MarkChanged();
  EXPECT_EQ(quad->vertices[0].y, 0);  // the shared asset is untouched
  EXPECT_EQ(fb->sharedMesh.get(), quad.get());
}

TEST(RendererBounds, UnionOfChildRenderersAndMaxExtent) {
  Engine engine;
  auto box = Geometry::Box({2, 2, 2});
  SceneObject* root = engine.activeScene().CreateObject("Car");
  SceneObject* body = engine.activeScene().CreateObject("Body", &root->transform());
  SceneObject* wheel = engine.activeScene().CreateObject("Wheel", &root->transform());
  for (SceneObject* o : {body, wheel}) {
    o->AddComponent<MeshFilter>()->sharedMesh = box.get();
    o->AddComponent<MeshRenderer>();
  }
  wheel->transform().SetLocalPosition({4, 0, 0});
  wheel->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  root->transform().SetPosition({10, 0, 0});
  auto b = RendererBounds::Enclosing(*root);
  ASSERT_TRUE(b.has_value());
  // The root at x = 10 carries the body, spanning 9 to 11. The wheel sits 4 further on at half
  // scale, so it spans 13.5 to 14.5, and the union runs from 9 to 14.5.
  EXPECT_NEAR(b->min().x, 9, 1e-4f);
  EXPECT_NEAR(b->max().x, 14.5f, 1e-4f);
  // Half of the longest side: (14.5 - 9) / 2 = 2.75.
  EXPECT_NEAR(RendererBounds::MaxBoundsExtent(*root), 2.75f, 1e-4f);
  // A rotated renderer's box grows to hold the turned corners.
  body->transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
  Bounds turned = body->GetComponent<MeshRenderer>()->bounds();
  // The bounds stay axis-aligned, so a half size of 1 turned by 45 degrees reaches cos 45 + sin 45
  // = sqrt(2) along x.
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-4f);
  // A disabled renderer no longer counts, which leaves the turned body alone to set the maximum.
  wheel->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_NEAR(RendererBounds::Enclosing(*root)->max().x, 10 + std::sqrt(2.0f), 1e-4f);
  // With no renderer there is no box at all, not a zero-sized one at the origin. MaxBoundsExtent
  // turns the same case into 0.
  EXPECT_FALSE(RendererBounds::Enclosing(*engine.activeScene().CreateObject("Empty")).has_value());
  EXPECT_EQ(RendererBounds::MaxBoundsExtent(*engine.activeScene().CreateObject("Empty2")), 0);
}

TEST(Material, NamedPropertiesKeywordsAndCopies) {
  Material m(Material::Shader::Lit, Color(1, 0, 0, 1));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasProperty("_EmissionColor"));
  // A name outside the built-in ones is unknown until it is first set; setting it is what creates
  // it.
  EXPECT_FALSE(m.HasProperty("_PaintId"));
  m.SetFloat("_PaintId", 3);
  EXPECT_TRUE(m.HasProperty("_PaintId"));
  EXPECT_EQ(m.GetColor("_Unset"), Color::black());
  EXPECT_EQ(m.GetColor("_BaseColor"), Color(1, 0, 0, 1));  // falls back to the main colour
  m.SetColor("_EmissionColor", Color(0, 1, 0, 1));
  EXPECT_EQ(m.emission(), Color(0, 0, 0, 0));  // keyword off: no emission
  m.EnableKeyword("_EMISSION");
  // Enabling twice must leave one entry, or a single disable would not switch the keyword off.
  m.EnableKeyword("_EMISSION");
  EXPECT_EQ(m.keywords.size(), 1u);
  m.SetColor("_GlowColor", Color(0, 0, 1, 1));
  m.SetFloat("_GlowPower", 2);
  m.EnableKeyword("GLOW_ON");
  // The two emission sources add up: green (0,1,0) plus blue (0,0,1) times the power 2. The result
  // may exceed 1, and its alpha stays 0.
  EXPECT_EQ(m.emission(), Color(0, 1, 2, 0));
  m.SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
  // Setting the offset leaves the scale at its default of one.
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));

  Material copy(m);
  EXPECT_TRUE(copy.SameAs(m));
  // Without a name, SetColor changes the main colour. The copy holds its own values, so the source
  // stays red.
  copy.SetColor(Color::blue());
  EXPECT_FALSE(copy.SameAs(m));
  EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
  copy.DisableKeyword("GLOW_ON");
  // Keywords are copied too, not shared: disabling one on the copy leaves it on in the source.
  EXPECT_TRUE(m.IsKeywordEnabled("GLOW_ON"));
  EXPECT_NE(Material::Default()->name().find("Default"), std::string::npos);
}

TEST(Material, RendererInstanceMaterialsLeaveTheSharedOneAlone) {
  Engine engine;
  Material shared(Material::Shader::Lit, Color::white());
  shared.SetName("Paint");
  SceneObject* a = engine.activeScene().CreateObject("A");
  SceneObject* b = engine.activeScene().CreateObject("B");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  // Both slots name the same material, so the test can tell whether copies are made per slot or
  // per material.
  ra->SetSharedMaterials({&shared, &shared});
  rb->SetSharedMaterial(&shared);
  Material* inst = ra->material();
  ASSERT_NE(inst, &shared);
  // The first call makes the copy and later calls return it; otherwise edits would land on a
  // material that is no longer in use.
  EXPECT_EQ(ra->material(), inst);
  inst->SetColor(Color::red());
  EXPECT_EQ(shared.color(), Color::white());
  EXPECT_EQ(rb->sharedMaterial(), &shared);
  // materials() makes the remaining slots their own. Slot 0 keeps the copy it already had, and
  // slot 1 gets a separate one although both began as the same material.
  auto all = ra->materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], inst);
  EXPECT_NE(all[1], &shared);
  EXPECT_NE(all[1], inst);
  // The copies replace the shared ones in the renderer's own list, so reading sharedMaterials
  // afterwards returns the instance.
  EXPECT_EQ(ra->sharedMaterials[1].get(), all[1]);
}

TEST(QualitySettings, NamedLevelsSwitchEverythingAtOnce) {
  std::vector<std::string> expected = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  EXPECT_EQ(QualitySettings::names(), expected);
  // Kept so the level can be restored at the end; it outlives this test.
  const int before = QualitySettings::GetQualityLevel();
  int raised = -1;
  // The handler holds a reference to a local variable, so it must be removed before the function
  // returns. It goes before the level is restored, too.
  auto id = QualitySettings::onChanged.Add([&](int i) { raised = i; });
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(QualitySettings::current().shadows);
  EXPECT_LT(QualitySettings::current().resolutionScale, 1);
  QualitySettings::SetQualityLevel(99, true);  // clamped to the top
  // Six names give indices 0 to 5, so 99 lands on 5.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_TRUE(QualitySettings::current().shadows);
  // Budgets grow with the level.
  for (size_t i = 1; i < QualitySettings::levels().size(); ++i) {
    // Neighbouring levels may share a budget, but a higher level may not have a smaller one.
    EXPECT_GE(QualitySettings::levels()[i].particleBudget, QualitySettings::levels()[i - 1].particleBudget);
    EXPECT_GE(QualitySettings::levels()[i].pixelLightCount, QualitySettings::levels()[i - 1].pixelLightCount);
  }
  QualitySettings::onChanged.Remove(id);
  QualitySettings::SetQualityLevel(before);
}

TEST(ArtGenerator, GeneratedSpritesAreRegisteredAndDrawn) {
  for (const char* name : {"star", "lock", "coin", "button", "gauge", "glow"}) {
    Sprite* s = ArtGenerator::Get(name);
    ASSERT_NE(s, nullptr) << name;
    // Get also registers the sprite under "generated/" plus its name, and loading by that path
    // must give the same object, not a second drawing.
    EXPECT_EQ(Resources::Load<Sprite>(std::string("generated/") + name), s);
    Texture* t = s->texture.get();
    ASSERT_NE(t, nullptr);
    // Opaque in the middle (the shapes are centred), transparent in a corner.
    EXPECT_GT(t->GetPixel32(t->width() / 2, t->height() / 2).a, 128) << name;
    EXPECT_LT(t->GetPixel32(0, t->height() - 1).a, 16) << name;
  }
  EXPECT_TRUE(ArtGenerator::Get("button")->hasBorder());
  // An unknown name gives null, so callers passing names from data have to check.
  EXPECT_EQ(ArtGenerator::Get("no such art"), nullptr);
}

}  // namespace
}  // namespace dj

namespace dj {
namespace {

// Holds the registered names steady. Scene files refer to types and fields by these strings, so
// renaming one in a registration breaks the files while the C++ still compiles; here it fails with
// the type and field named.
TEST(RenderTypes, RegisteredWithTheFieldsSceneFilesUse) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"Camera", {"fieldOfView", "orthographic", "orthographicSize", "depth", "backgroundColor", "rect", "targetTexture"}},
      {"Light", {"type", "color", "intensity", "range", "spotAngle", "renderMode", "shadows"}},
      {"Material", {"shader", "renderMode", "colors", "floats", "textures", "keywords"}},
      {"MeshFilter", {"sharedMesh"}},
      {"MeshRenderer", {"sharedMaterials", "castShadows"}},
      {"ParticleSystem", {"startSpeed", "startSize", "startColor", "emission", "subEmitters"}},
      {"TrailRenderer", {"emitting", "startColor", "time"}},
      {"DecalProjector", {"size", "pivot", "drawDistance"}},
      {"LensFlare", {"brightness", "color", "fadeSpeed"}},
      {"TextMesh", {"text", "fontSize", "anchor", "color"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = TypeInfo::Find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  EXPECT_NE(TypeInfo::Find("Texture"), nullptr);
  EXPECT_NE(TypeInfo::Find("RenderTexture"), nullptr);
}

// The per-frame sort (draw lists, cameras, overlays, particles) must order like
// std::stable_sort, keep ties in order across the run and merge boundaries, and reuse its
// buffers: a second sort of the same size leaves both where they were.
TEST(StableSortReusing, OrdersLikeStableSortAndReusesItsBuffers) {
  // Sorting looks at key alone; order records the starting position, which shows whether equal
  // keys kept their sequence.
  struct Item {
    int key, order;
  };
  // Zero and one have nothing to sort. 15, 16 and 17 step across a power of two, and the larger
  // counts need several merges.
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 33u, 100u, 1000u}) {
    std::vector<Item> v, scratch;
    // 7919 leaves 2 when divided by 13, so the keys run 0, 2, 4, ... 12, 1, 3 and so on. There are
    // only 13 different keys, so larger sizes must contain ties.
    for (size_t i = 0; i < n; ++i) v.push_back({static_cast<int>((i * 7919) % 13), static_cast<int>(i)});
    std::vector<Item> want = v;
    auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
    std::stable_sort(want.begin(), want.end(), less);
    StableSortReusing(v, scratch, less);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(v[i].key, want[i].key) << "n " << n << " at " << i;
      ASSERT_EQ(v[i].order, want[i].order) << "n " << n << " at " << i;
    }
    std::reverse(v.begin(), v.end());
    // Taken after the first sort has grown the buffers. An implementation that ended by swapping v
    // with scratch would show up as changed addresses below.
    const Item* data = v.data();
    const Item* scratchData = scratch.data();
    StableSortReusing(v, scratch, [](const Item& a, const Item& b) { return a.key > b.key; });
    EXPECT_EQ(v.data(), data) << n;
    EXPECT_EQ(scratch.data(), scratchData) << n;
    for (size_t i = 1; i < n; ++i) ASSERT_GE(v[i - 1].key, v[i].key) << n;
  }
}

}  // namespace
}  // namespace dj
