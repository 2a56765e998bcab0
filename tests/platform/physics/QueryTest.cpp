// Queries: nearest ray hits with triggers and layer masks, lines, sphere overlaps and sweeps.
#include <algorithm>

#include "PhysicsTestScene.h"
#include "platform/physics/CapsuleCollider.h"

namespace dj {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // Along +z from the origin: a trigger at z 5, a wall at z 10 on layer 8, a ball at z 15.
    trigger = StaticBox("Trigger", Vector3(0, 0, 5), Vector3(2, 2, 1));
    trigger->isTrigger = true;
    wall = StaticBox("Wall", Vector3(0, 0, 10), Vector3(2, 2, 1));
    wall->gameObject()->SetLayer(8);
    SceneObject* b = scene().CreateObject("Ball");
    b->transform().SetPosition(Vector3(0, 0, 15));
    ball = b->AddComponent<SphereCollider>();
  }
  BoxCollider* trigger = nullptr;
  BoxCollider* wall = nullptr;
  SphereCollider* ball = nullptr;
};

// Each case takes away the nearest remaining collider: ignoring triggers exposes the wall behind
// the trigger, and masking out layer 8 as well exposes the ball behind the wall.
TEST_F(QueryTest, RaycastFindsTheNearestAcceptedCollider) {
  struct Case {
    QueryTriggerInteraction triggers;
    LayerMask mask;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {QueryTriggerInteraction::Collide, LayerMask::All(), "Trigger", 4.5f},
      {QueryTriggerInteraction::Ignore, LayerMask::All(), "Wall", 9.5f},
      {QueryTriggerInteraction::Ignore, LayerMask(~(1u << 8)), "Ball", 14.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RaycastHit hit;
    // The direction has length 3, yet the expected distances are in metres, so the query must
    // normalise it. With the origin at zero, the distance equals the z of the hit point.
    ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3(0, 0, 3), hit, 100, c.mask, c.triggers));
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }
  // The ray ends at z 4, half a metre short of the trigger's face. A zero direction must report no
  // hit.
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3(0, 0, 1), 4.0f));
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3(), 100));
  // UseGlobal follows the global setting.
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Vector3(), Vector3::forward(), hit, 100));
  EXPECT_EQ(hit.collider.get(), wall);
  // The setting is global to Physics, so it is put back for the queries that follow.
  Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueryTest, RaycastAllListsHitsNearestFirst) {
  auto hits = Physics::RaycastAll(Vector3(), Vector3::forward(), 100, LayerMask::All(), QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider.get(), trigger);
  EXPECT_EQ(hits[1].collider.get(), wall);
  EXPECT_EQ(hits[2].collider.get(), ball);
}

// The ray starts at the wall's centre. The wall spans z 9.5 to 10.5 and is passed over, leaving
// the ball as the nearest hit.
TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 10), Vector3::forward(), hit, 100));
  EXPECT_EQ(hit.collider.get(), ball);
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
  RaycastHit hit;
  // This segment fits in the gap between the trigger's back face at 5.5 and the wall's front face
  // at 9.5.
  EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 6), Vector3(0, 0, 9), hit));
  ASSERT_TRUE(Physics::Linecast(Vector3(0, 0, 6), Vector3(0, 0, 11), hit));
  EXPECT_EQ(hit.collider.get(), wall);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
}

TEST_F(QueryTest, OverlapSphereReturnsEachTouchingColliderOnce) {
  // The sphere covers z 4.5 to 10.5, which reaches the trigger and the wall but not the ball. A
  // size of 2 together with both finds rules out duplicates.
  auto all = Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_NE(std::find(all.begin(), all.end(), trigger), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), wall), all.end());
  auto solid = Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3, LayerMask::All(), QueryTriggerInteraction::Ignore);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0], wall);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 50, 0), 1).empty());
}

TEST_F(QueryTest, SphereCastHitsTheFirstColliderOnItsPath) {
  RaycastHit hit;
  // 1.4 m beside the centre line the sphere (radius 0.5) catches the wall's edge at x = 1:
  // it touches when its centre is 0.3 m before the face.
  ASSERT_TRUE(Physics::SphereCast(Vector3(1.4f, 0, 0), 0.5f, Vector3::forward(), hit, 100, Physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), wall);
  EXPECT_NEAR(hit.distance, 9.2f, 0.05f);
  // At x = 3 the sphere sweeps x 2.5 to 3.5, clear of the boxes, which end at x = 1.
  EXPECT_FALSE(Physics::SphereCast(Vector3(3, 0, 0), 0.5f, Vector3::forward(), hit, 100));
}

TEST_F(PhysicsTest, RaysHitLargeSlabsExactlyFarFromTheirCentre) {
  // A 2 km road slab: the wheel probes depend on exact hits anywhere on it.
  StaticBox("Road", Vector3(0, -1, 0), Vector3(2000, 2, 2000));
  SceneObject* o = scene().CreateObject("Pipe");
  o->transform().SetPosition(Vector3(700, 3, -850));
  auto* pipe = o->AddComponent<CapsuleCollider>();
  // Direction 0 lays the capsule along x. Its underside at y 2.5 is above the 0.85 m start of the
  // grid rays, so it cannot block them.
  pipe->direction = 0;
  pipe->height = 10;
  for (float x = -990; x < 990; x += 37.3f) {
    for (float z = -990; z < 990; z += 61.7f) {
      RaycastHit hit;
      // The slab's top is at y 0, so the 0.9 m ray passes it by only 5 cm.
      ASSERT_TRUE(Physics::Raycast(Vector3(x, 0.85f, z), Vector3::down(), hit, 0.9f)) << x << ", " << z;
      EXPECT_NEAR(hit.point.y, 0, 1e-4f);
      EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    }
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(703, 10, -850.2f), Vector3::down(), hit, 20));
  EXPECT_EQ(hit.collider.get(), pipe);
  // The ray runs 0.2 m beside the axis of a 0.5 m radius pipe, so it meets the surface √(0.25 −
  // 0.04) ≈ 0.458 m above the axis, at y ≈ 3.458.
  EXPECT_NEAR(hit.point.y, 3 + std::sqrt(0.25f - 0.04f), 1e-4f);
}

}  // namespace
}  // namespace dj
