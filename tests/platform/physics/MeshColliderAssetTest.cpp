// Mesh colliders whose triangles come from a mesh asset named in a scene file. The physics
// suite does not link the render module, so a small asset type declaring the same two
// fields as the render Mesh ("vertices", "triangles") stands in for it.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/MeshCollider.h"

namespace dj {

class TestTriangleMesh : public Asset {
  DJ_TYPE(TestTriangleMesh, Asset)
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};
DJ_REGISTER(TestTriangleMesh) {
  t.Field("vertices", &TestTriangleMesh::vertices);
  t.Field("triangles", &TestTriangleMesh::triangles);
}

namespace {

/// A closed 4 × 4 slab from y = 0 to `top`, wound clockwise from outside.
std::unique_ptr<TestTriangleMesh> Slab(float top) {
  auto m = std::make_unique<TestTriangleMesh>();
  m->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {-2, top, -2}, {2, top, -2}, {2, top, 2}, {-2, top, 2}};
  m->triangles = {0, 1, 2, 0, 2, 3,  4, 6, 5, 4, 7, 6,  0, 4, 5, 0, 5, 1,
                  1, 5, 6, 1, 6, 2,  2, 6, 7, 2, 7, 3,  3, 7, 4, 3, 4, 0};
  return m;
}

class MeshColliderAssetTest : public PhysicsTest {
 protected:
  MeshColliderAssetTest() {
    Log::SetEcho(false);
    Resources::Clear();
    Resources::Add("test/Slab", Slab(1));
    Resources::Add("test/TallSlab", Slab(2));
    Resources::Add("test/NotAMesh", std::make_unique<PhysicMaterial>());
  }
  ~MeshColliderAssetTest() override {
    Resources::Clear();
    Log::SetEcho(true);
  }
  /// Loads a ground object whose MeshCollider has the given fields, and a box dropped on it.
  MeshCollider* Load(const std::string& colliderFields) {
    const std::string text = R"({"objects": [
        {"name": "Ground", "components": [{"type": "MeshCollider", "fields": )" + colliderFields + R"(}]},
        {"name": "Crate", "position": [0.3, 3, -0.2], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})";
    EXPECT_TRUE(SceneFile::LoadText(scene(), text, "ground.json"));
    SceneObject* g = engine.Find("Ground");
    return g ? g->GetComponent<MeshCollider>() : nullptr;
  }
  float CrateHeight() { return engine.Find("Crate")->transform().position().y; }
};

TEST_F(MeshColliderAssetTest, BodyLandsOnTheNamedMesh) {
  struct Case {
    const char* fields;
    float restY;  // the slab's top plus half the crate
  };
  const Case cases[] = {{R"({"sharedMesh": "@test/Slab"})", 1.5f}, {R"({"sharedMesh": "@test/Slab", "convex": true})", 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::vector<SceneObject*> roots = scene().rootObjects();
    for (SceneObject* o : roots) engine.DestroyImmediate(o);
    LogCapture log;
    MeshCollider* ground = Load(c.fields);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->triangles().size(), 36u);
    Step(150);
    EXPECT_NEAR(CrateHeight(), c.restY, 0.05f);
    EXPECT_EQ(log.Count(Log::Level::Warning) + log.Count(Log::Level::Error), 0);
  }
}

TEST_F(MeshColliderAssetTest, CheckingTheAssetEveryStepAllocatesNothing) {
  // Every step asks each collider for its shape, so the asset is looked at each time.
  ASSERT_NE(Load(R"({"sharedMesh": "@test/Slab"})"), nullptr);
  engine.DestroyImmediate(engine.Find("Crate"));  // no contacts: only the colliders' own work
  Step(5);
  test::AllocationCounter counter(4);
  counter.Start();
  Step(10);
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << counter.Traces();
}

TEST_F(MeshColliderAssetTest, AnotherAssetRebuildsTheShapeAndCodeMeshesReplaceIt) {
  MeshCollider* ground = Load(R"({"sharedMesh": "@test/Slab"})");
  ASSERT_NE(ground, nullptr);
  Step(100);
  ASSERT_NEAR(CrateHeight(), 1.5f, 0.05f);
  // A taller slab: the crate, lifted above it, now lands higher.
  ground->sharedMesh = Resources::LoadAny("test/TallSlab");
  engine.Find("Crate")->transform().SetPosition(Vector3(0.3f, 4, -0.2f));
  Step(100);
  EXPECT_NEAR(CrateHeight(), 2.5f, 0.1f);
  // A mesh given in code wins over the asset: a floor at y = 0.
  ground->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  EXPECT_EQ(ground->sharedMesh.get(), nullptr);
  Step(100);
  EXPECT_NEAR(CrateHeight(), 0.5f, 0.05f);
}

TEST_F(MeshColliderAssetTest, AnAssetWithoutTrianglesWarnsOnceAndCollidesWithNothing) {
  LogCapture log;
  MeshCollider* ground = Load(R"({"sharedMesh": "@test/NotAMesh"})");
  ASSERT_NE(ground, nullptr);
  Step(60);
  EXPECT_TRUE(ground->vertices().empty());
  EXPECT_LT(CrateHeight(), 0) << "the crate fell through";
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains("test/NotAMesh")) << "the warning names the asset";
}

}  // namespace
}  // namespace dj
