// Dents and repair: where a dent lands and how deep, its bound, the impulse rule, the two
// deformation modes, repair of vertices and normals, the shared mesh kept clean, the
// octree, wheels torn off, and no allocation once warmed up.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "damage/ZVK_Octree.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "support/AllocationCounter.h"

namespace dj::test {
namespace {

class Deformation : public DamageFixture {
 protected:
  void SetUp() override {
    DamageFixture::SetUp();
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr);
    Frames(5);
    panel = AddPanel(*car);
    org = panel->mesh()->vertices;
    orgNormals = panel->mesh()->normals;
  }
  // The centre of the panel (vertex column 10, row 12 is at x 0, y 0.7).
  Vector3 Centre() const { return {0, 0.7f, kZ}; }
  void Hit(float impulse, Vector3 local) {
    ZVK_DamageOps::OnCollisionWithRay(car->damage, impulse, car->transform().TransformPoint(local));
  }
  Mesh& M() { return *panel->mesh(); }

  ZVK_CarControllerV4* car = nullptr;
  MeshFilter* panel = nullptr;
  std::vector<Vector3> org, orgNormals;
};

TEST_F(Deformation, DentSitsAtTheContactAndFallsOffToZeroAtTheRadius) {
  Hit(2, Centre());
  EXPECT_TRUE(car->damage.deformingNow);
  Frames(1);  // Fast: applied in one frame
  EXPECT_FALSE(car->damage.deformingNow);
  const Vector3 dir = Centre().normalized();
  const int centre = 12 * kCols + 10;
  // Impulse 2 × multiplier 1 / 10: 0.2 m inward along the contact's direction from the origin.
  EXPECT_NEAR((org[centre] - dir * 0.2f - M().vertices[centre]).magnitude(), 0, 1e-5f);
  // (0.45, 0.6) from the centre is exactly the radius 0.75: selected but not moved; a
  // vertex half way moves half as far.
  const int rim = 24 * kCols + 19;
  EXPECT_LT((M().vertices[rim] - org[rim]).magnitude(), 1e-5f);
  const int half = 12 * kCols + 10 + 7;  // 0.35 m out: (1 - 0.35 / 0.75) × 0.2
  EXPECT_NEAR((M().vertices[half] - org[half]).magnitude(), (1 - 0.35f / 0.75f) * 0.2f, 1e-4f);
  const int far = 0;  // corner, 0.86 m away
  EXPECT_EQ(M().vertices[far], org[far]);
  // The normals follow the dent.
  EXPECT_GT((M().normals[half] - orgNormals[half]).magnitude(), 0.05f);
  EXPECT_NEAR(car->damage.maxVertexDamage, 0.2f, 1e-4f);
}

TEST_F(Deformation, MaximumDamageBoundsEveryVertex) {
  struct Case {
    float maximumDamage;
    float expectedWorst;
  };
  // Impulse 10 × multiplier 10 / 10 = 10 m at the contact unless bounded.
  // Without a limit the centre goes the full 10 m.
  for (Case c : {Case{0.5f, 0.5f}, Case{0.1f, 0.1f}, Case{0, 10.0f}}) {
    SCOPED_TRACE(c.maximumDamage);
    car->damage.repairNow = true;
    Frames(1);
    car->damage.maximumDamage = c.maximumDamage;
    car->damage.damageMultiplier = 10;
    Hit(10, Centre());
    Hit(10, Centre() + Vector3{0.1f, 0, 0});  // a second hit adds to the target, still bounded
    Frames(1);
    EXPECT_NEAR(MaxOffset(M(), org), c.expectedWorst, 1e-3f);
  }
}

TEST_F(Deformation, ImpulseBelowTheMinimumDoesNothingAndAHugeOneCountsAsTen) {
  Collision hit;
  hit.contactCount = 1;
  struct Case {
    float impulseNs;
    float otherMass;  // 0: static
    float expected;
  };
  Rigidbody* other = Engine::Get().activeScene().CreateObject("Other")->AddComponent<Rigidbody>();
  for (Case c : {Case{4000, 0, 0}, Case{5000, 0, 0.5f}, Case{30000, 0, 3}, Case{1e9f, 0, 10},
                 Case{30000, 2000, 6}, Case{30000, 100, 0}}) {
    hit.impulse = {0, 0, c.impulseNs};
    other->mass = c.otherMass;
    hit.rigidbody = c.otherMass > 0 ? other : nullptr;
    EXPECT_FLOAT_EQ(ZVK_DamageOps::CollisionImpulse(car->damage, hit), c.expected) << c.impulseNs << " " << c.otherMass;
  }
  Hit(0.4f, Centre());
  EXPECT_FALSE(car->damage.deformingNow);
  Frames(1);
  EXPECT_EQ(MaxOffset(M(), org), 0);
}

TEST_F(Deformation, RepairRestoresVerticesAndNormals) {
  for (auto mode : {ZVK_Damage::DeformationMode::Fast, ZVK_Damage::DeformationMode::Accurate}) {
    const bool fast = mode == ZVK_Damage::DeformationMode::Fast;
    SCOPED_TRACE(fast ? "Fast" : "Accurate");
    car->damage.deformationMode = mode;
    Hit(3, Centre());
    int frames = 0;
    do {
      Frames(1);
      ++frames;
    } while (car->damage.deformingNow && frames < 200);
    // Accurate animates a little over a second (every frame of 0.02 s up to 1 s, then one more).
    EXPECT_EQ(frames, fast ? 1 : 51);
    EXPECT_GT(MaxOffset(M(), org), 0.2f);

    car->Repair();
    frames = 0;
    do {
      Frames(1);
      ++frames;
    } while (car->damage.repairNow && frames < 500);
    EXPECT_TRUE(car->damage.repaired);
    if (fast) {
      EXPECT_EQ(frames, 1);
      EXPECT_EQ(M().vertices, org);
    } else {
      EXPECT_GT(frames, 20);
      EXPECT_LT(MaxOffset(M(), org), 0.002f);
    }
    float normalError = 0;
    for (size_t i = 0; i < orgNormals.size(); ++i)
      normalError = std::max(normalError, (M().normals[i] - orgNormals[i]).magnitude());
    EXPECT_LT(normalError, fast ? 1e-6f : 0.02f);
    // The dents are forgotten: a new small hit starts from the repaired surface.
    car->damage.repairNow = true;
    car->damage.deformationMode = ZVK_Damage::DeformationMode::Fast;
    Frames(1);
  }
}

TEST_F(Deformation, SampleCarBodyDentsItsOwnCopyAndLeavesWheelsAndTheSharedMeshAlone) {
  ZVK_CarControllerV4* other = SpawnCar({5, 0.02f, 0});
  Frames(2);
  other->damage.Initialize(*other);
  ASSERT_FALSE(other->damage.meshFilters.empty());
  for (const Ref<MeshFilter>& f : other->damage.meshFilters) {
    const std::string path = f->transform().parent()->gameObject()->name();
    EXPECT_NE(path, "Wheel Models") << f->gameObject()->name();
  }
  MeshFilter* shell = other->transform().Find("Body/Shell")->gameObject()->GetComponent<MeshFilter>();
  ASSERT_NE(shell, nullptr);
  Mesh* shared = shell->sharedMesh.get();
  const std::vector<Vector3> before = shared->vertices;
  ZVK_DamageOps::OnCollisionWithRay(other->damage, 5, other->transform().TransformPoint({0.6f, 0.6f, 2.0f}));
  Frames(1);
  EXPECT_NE(shell->sharedMesh.get(), shared);  // the filter now shows its own copy
  EXPECT_EQ(shared->vertices, before);          // every other car still shows the clean body
  EXPECT_GT(other->damage.maxVertexDamage, 0.05f);
  EXPECT_LE(other->damage.maxVertexDamage, other->damage.maximumDamage + 1e-5f);
}

TEST_F(Deformation, WheelPushedPastTheMaximumComesOffAndRepairBringsItBack) {
  ZVK_Damage& d = car->damage;
  d.Cleanup();
  d.carController = car;
  d.automaticInstallation = true;
  d.Initialize(*car);
  ASSERT_EQ(d.wheels.size(), 4u);
  ZVK_WheelCollider* fl = nullptr;
  for (auto& w : d.wheels)
    if (w->transform().localPosition().x < 0 && w->transform().localPosition().z > 0) fl = w.get();
  ASSERT_NE(fl, nullptr);
  const Vector3 at = fl->transform().position() + car->transform().right() * -0.4f;
  // A light knock pushes the wheel in but keeps it on.
  ZVK_DamageOps::OnCollisionWithRay(d, 1, at);
  Frames(1);
  EXPECT_TRUE(fl->gameObject()->activeSelf());
  EXPECT_FALSE(car->ESPBroken);
  // Hard hits past 0.5 m tear it off: a loose copy of the wheel model falls with a body of 20 kg.
  for (int i = 0; i < 6 && fl->gameObject()->activeSelf(); ++i) ZVK_DamageOps::OnCollisionWithRay(d, 10, at);
  EXPECT_FALSE(fl->gameObject()->activeSelf());
  EXPECT_TRUE(car->ESPBroken);
  Rigidbody* loose = nullptr;
  for (Component* c : Engine::Get().FindObjectsOfType(Rigidbody::StaticType()))
    if (c->gameObject()->name() == fl->wheelModel->name() && !c->gameObject()->transform().parent())
      loose = static_cast<Rigidbody*>(c);
  ASSERT_NE(loose, nullptr);
  EXPECT_FLOAT_EQ(loose->mass, 20);
  Transform* holder = loose->transform().Find("Mesh Collider");
  ASSERT_NE(holder, nullptr);
  auto* mc = holder->gameObject()->GetComponent<MeshCollider>();
  ASSERT_NE(mc, nullptr);
  EXPECT_TRUE(mc->convex);
  // It is a free body of its own: lifted clear of the car, it falls back to the ground.
  loose->SetPose(loose->position() + Vector3{0, 1.5f, 0}, loose->rotation());
  const float y0 = loose->transform().position().y;
  Frames(25);
  EXPECT_LT(loose->transform().position().y, y0 - 0.5f);

  car->Repair();
  for (int i = 0; i < 5 && d.repairNow; ++i) Frames(1);
  EXPECT_TRUE(fl->gameObject()->activeSelf());
  EXPECT_FALSE(car->ESPBroken);
  EXPECT_TRUE(loose->gameObject() != nullptr);  // the loose copy stays in the scene
}

TEST_F(Deformation, DentAndItsUpdateAllocateNothingOnceWarm) {
  Hit(1, Centre());  // builds the octree
  Frames(3);
  AllocationCounter count;
  count.Start();
  for (int i = 0; i < 5; ++i) {
    Hit(1, Centre() + Vector3{0.02f * i, 0, 0});
    car->damage.UpdateDamage();
  }
  count.Stop();
  EXPECT_EQ(count.count(), 0);
}

TEST(ZVK_Octree, SplitsPast5000AndAnswersTheFirstOfEquallyNearVertices) {
  struct Case {
    int vertices;
    bool leaf;
  };
  for (Case c : {Case{5000, true}, Case{5001, false}}) {
    ZVK_Octree tree(Bounds({0, 0, 0}, {2, 2, 2}));
    for (int i = 0; i < c.vertices; ++i) tree.Insert({-0.9f + 1.8f * (i % 97) / 96.0f, 0.1f * ((i / 97) % 9) - 0.4f, 0.5f});
    EXPECT_EQ(tree.root()->IsLeaf(), c.leaf) << c.vertices;
  }
  ZVK_Octree tree(Bounds({0, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(tree.FindNearestVertex({1, 1, 1}), Vector3{});
  tree.Insert({0.5f, 0, 0});
  tree.Insert({-0.5f, 0, 0});
  EXPECT_EQ(tree.FindNearestVertex({0, 0, 0}), Vector3(0.5f, 0, 0));
  EXPECT_EQ(tree.FindNearestVertex({-0.4f, 0, 0}), Vector3(-0.5f, 0, 0));
  tree.Clear();
  EXPECT_EQ(tree.root(), nullptr);
}

}  // namespace
}  // namespace dj::test
