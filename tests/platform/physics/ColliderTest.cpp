// Colliders: bounds and closest points, run-time edits, meshes, terrains, materials and
// excluded layers.
#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"

namespace dj {
namespace {

// Checks collider behaviour through the public physics calls, with expected values worked out by
// hand from the shapes' sizes. Each test gets a fresh engine from the fixture, builds its objects,
// and then either asks a collider directly or casts a ray or steps the world and looks at the
// result. Edits to a collider reach ray queries only after a sync or a step, so the order of edit,
// step and query matters throughout. Terrain data and materials are plain objects that colliders
// point to, which lets one instance be shared and compared by address. The vector helper compares
// each component separately, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(PhysicsTest, BoundsAndClosestPointsOfPrimitives) {
  // The size is given before scaling: z is 4 × 0.5 = 2, and x and y stay 2, which makes a cube
  // that a quarter turn maps onto itself.
  BoxCollider* box = StaticBox("Box", Vector3(10, 0, 0), Vector3(2, 2, 4), Quaternion::AngleAxis(90, Vector3::up()));
  box->gameObject()->transform().SetLocalScale(Vector3(1, 1, 0.5f));
  SceneObject* s = scene().CreateObject("Sphere");
  s->transform().SetPosition(Vector3(0, 5, 0));
  auto* sphere = s->AddComponent<SphereCollider>();
  sphere->radius = 1;
  SceneObject* c = scene().CreateObject("Capsule");
  auto* capsule = c->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  // Direction 2 lays the capsule along z. Height 3 includes both caps, so the straight core
  // reaches 1.5 - 0.5 = 1 either side of the centre.
  capsule->direction = 2;

  // Box 2 × 2 × 2 after scale, turned 90°: still ±1 on every axis around (10, 0, 0).
  ExpectNear(box->bounds().extents, Vector3(1, 1, 1));
  ExpectNear(box->ClosestPoint(Vector3(20, 0.5f, 0)), Vector3(11, 0.5f, 0));
  // A point inside the collider comes back unchanged; it is not pushed out to the surface.
  ExpectNear(box->ClosestPoint(Vector3(10, 0.2f, 0.3f)), Vector3(10, 0.2f, 0.3f));  // inside
  ExpectNear(sphere->ClosestPoint(Vector3(0, 5, 7)), Vector3(0, 5, 1 + 0));
  ExpectNear(sphere->ClosestPoint(Vector3(0, 5, 7)) - Vector3(0, 5, 0), Vector3(0, 0, 1));
  ExpectNear(capsule->bounds().extents, Vector3(0.5f, 0.5f, 1.5f));
  // z = 0.8 is within the core's ±1, so the nearest point lies straight up from the axis at the
  // radius, y = 0.5. The next query, at z = 5, is past the core and lands on the cap's tip at 1.5.
  ExpectNear(capsule->ClosestPoint(Vector3(0, 3, 0.8f)), Vector3(0, 0.5f, 0.8f));
  ExpectNear(capsule->ClosestPoint(Vector3(0, 0, 5)), Vector3(0, 0, 1.5f));
  EXPECT_NEAR(box->ClosestPointOnBounds(Vector3(0, 0, 0)).x, 9, 1e-4f);
}

TEST_F(PhysicsTest, MovedStaticCollidersAreSeenAfterSyncOrTheNextStep) {
  BoxCollider* box = StaticBox("Gate", Vector3(0, 0, 0), Vector3(1, 1, 1));
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10));
  box->transform().SetPosition(Vector3(5, 0, 0));
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10));  // not synced yet
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10));
  // A changed size needs no explicit sync when a step follows. The box is centred on y = 0, so a
  // height of 4 puts its top at the expected 2.
  box->size = Vector3(1, 4, 1);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3::down(), hit, 10));
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
  box->isTrigger = true;
  Step();
  // Ignoring triggers makes the ray pass through the box, although it is still in place and was
  // hit by the same ray before.
  EXPECT_FALSE(Physics::Raycast(Vector3(5, 5, 0), Vector3::down(), 10, LayerMask::All(), QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, MeshCollidersStaticAndConvex) {
  // A 10 × 10 floor from two triangles, and a convex tetrahedron body falling onto it.
  SceneObject* f = scene().CreateObject("Floor");
  auto* floor = f->AddComponent<MeshCollider>();
  // The index order makes (v1 - v0) × (v2 - v0) point to +y for both triangles, so the floor faces
  // the ray and the falling rock.
  floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 3, 1), Vector3::down(), hit, 10));
  EXPECT_EQ(hit.collider.get(), floor);
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);

  SceneObject* rock = scene().CreateObject("Rock");
  rock->transform().SetPosition(Vector3(0, 3, 0));
  auto* hull = rock->AddComponent<MeshCollider>();
  hull->convex = true;
  // The triangle list is empty because a convex collider needs only the points. The base lies at
  // local y = 0, so the rock's own position ends near 0 once it rests on the floor.
  hull->SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}}, {});
  rock->AddComponent<Rigidbody>();
  Step(150);
  EXPECT_NEAR(rock->transform().position().y, 0, 0.05f);

  LogCapture log;
  SceneObject* bad = scene().CreateObject("Bad");
  // Index 7 is out of range for three vertices. Only the triangle that uses it is dropped, so the
  // first triangle's three indices remain.
  bad->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(bad->GetComponent<MeshCollider>()->triangles().size(), 3u);
  EXPECT_TRUE(log.Contains("bad indices"));
}

TEST_F(PhysicsTest, TerrainHeightsWeightsAndList) {
  TerrainData data;
  data.size = Vector3(100, 20, 100);
  // Eleven samples span 100 m in ten intervals, one sample every 10 m. Heights are stored as
  // fractions of size.y: sample 3 holds 0.3, which is 6 m.
  data.SetHeightmapResolution(11);
  // Heights rise along x: h(x) = x / 100 of 20 m.
  std::vector<std::vector<float>> rows(11, std::vector<float>(11));
  for (int z = 0; z < 11; ++z)
    for (int x = 0; x < 11; ++x) rows[z][x] = static_cast<float>(x) / 10.0f;
  data.SetHeights(0, 0, rows);
  data.SetAlphamapSize(4, 2, 3);
  TerrainData::Alphamap block;
  block.width = 1;
  block.height = 1;
  block.layers = 3;
  block.weights = {0.1f, 0.7f, 0.2f};
  // Writes a single cell at x = 3, z = 1, the last column and last row of the 4 × 2 map; the other
  // cells keep their initial weights.
  data.SetAlphamaps(3, 1, block);

  SceneObject* t = scene().CreateObject("Hills");
  t->transform().SetPosition(Vector3(-50, 0, -50));
  auto* terrain = t->AddComponent<Terrain>();
  terrain->terrainData = &data;
  t->AddComponent<TerrainCollider>()->terrainData = &data;
  ASSERT_EQ(Terrain::activeTerrains().size(), 1u);
  EXPECT_EQ(Terrain::activeTerrains()[0], terrain);

  // Local x is world x + 50. -45 and 33 fall between samples (5 m and 83 m) and so test
  // interpolation, while -10 and 0 land on samples. At -45 the height is 5 / 100 × 20 = 1 m.
  for (float x : {-45.0f, -10.0f, 0.0f, 33.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(x, 50, 7), Vector3::down(), hit, 100)) << x;
    EXPECT_NEAR(hit.point.y, (x + 50) / 100 * 20, 1e-3f);
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight(Vector3(x, 0, 7)), 1e-3f);
  }
  const TerrainData::Alphamap all = data.GetAlphamaps(0, 0, data.alphamapWidth, data.alphamapHeight);
  EXPECT_FLOAT_EQ(all(1, 3, 1), 0.7f);  // [z][x][layer]
  // A cell that was not written has its full weight on layer 0.
  EXPECT_FLOAT_EQ(all(0, 3, 0), 1.0f);
  EXPECT_FLOAT_EQ(data.GetAlphamapWeight(3, 1, 2), 0.2f);
  // Reading outside the map gives 0 instead of failing.
  EXPECT_FLOAT_EQ(data.GetAlphamapWeight(9, 9, 0), 0.0f);
  t->SetActive(false);
  EXPECT_TRUE(Terrain::activeTerrains().empty());
}

TEST_F(PhysicsTest, TerrainDataWithWrongSizesReadsZerosAndSaysSo) {
  LogCapture log;
  TerrainData data;
  // Setting the fields directly leaves the array at 3 entries where 4 × 4 = 16 are needed. Entries
  // that exist are still read; the missing ones count as 0.
  data.heightmapResolution = 4;
  data.heights = {1, 1, 1};  // 16 expected
  EXPECT_FLOAT_EQ(data.GetHeight(0, 0), 1);
  EXPECT_FLOAT_EQ(data.GetHeight(3, 3), 0);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_FLOAT_EQ(data.GetHeight(3, 2), 0);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);  // reported once
}

TEST_F(PhysicsTest, ExcludedLayersDoNotTouch) {
  BoxCollider* floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  // Excluding the layer on the floor alone is enough to stop contact; the ghost's own collider has
  // no exclusion set.
  floor->excludeLayers = LayerMask(1u << 9);
  Rigidbody* ghost = DynamicBox("Ghost", Vector3(0, 2, 0));
  ghost->gameObject()->SetLayer(9);
  Rigidbody* crate = DynamicBox("Crate", Vector3(3, 2, 0));
  Step(100);
  // Two seconds of free fall cover almost 20 m, so the ghost is far below the floor, while the
  // crate rests with its centre half its height above y = 0.
  EXPECT_LT(ghost->transform().position().y, -5);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, MaterialsCombineAndAreComparedByIdentity) {
  PhysicMaterial ice, rubber;
  ice.dynamicFriction = 0.02f;
  rubber.dynamicFriction = 1.0f;
  // Both materials start with the averaging mode: (0.02 + 1) / 2 = 0.51. Once ice alone asks for
  // the minimum, that mode wins for the pair.
  EXPECT_FLOAT_EQ(PhysicMaterial::CombineFriction(&ice, &rubber), 0.51f);
  ice.frictionCombine = PhysicMaterial::Combine::Minimum;
  EXPECT_FLOAT_EQ(PhysicMaterial::CombineFriction(&ice, &rubber), 0.02f);
  // A crate slides further on ice than on rubber from the same push.
  BoxCollider* a = StaticBox("Ice", Vector3(0, -0.5f, 0), Vector3(200, 1, 20));
  a->sharedMaterial = &ice;
  // The slabs are 20 wide and 40 apart in z, so they don't overlap and each crate touches only its
  // own. Their length of 200 leaves ample room for a slide of at most 5 m/s × 2 s = 10 m.
  BoxCollider* b = StaticBox("Rubber", Vector3(0, -0.5f, 40), Vector3(200, 1, 20));
  b->sharedMaterial = &rubber;
  Rigidbody* onIce = DynamicBox("A", Vector3(0, 0.5f, 0));
  Rigidbody* onRubber = DynamicBox("B", Vector3(0, 0.5f, 40));
  // Lets both crates settle into contact before they get the same speed.
  Step(5);
  onIce->SetVelocity(Vector3(5, 0, 0));
  onRubber->SetVelocity(Vector3(5, 0, 0));
  Step(100);
  EXPECT_GT(onIce->transform().position().x, 5 * onRubber->transform().position().x);
  EXPECT_EQ(a->sharedMaterial.get(), &ice);
}

}  // namespace
}  // namespace dj
