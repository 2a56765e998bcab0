// Navigation mesh: built from static colliders, path round an obstacle, nearest points,
// the disk cache and its repair.
#include <fstream>
#include <limits>

#include "NavTestScene.h"
#include "platform/physics/Rigidbody.h"

namespace dj {
namespace {

TEST_F(NavTest, PathGoesRoundTheWallThroughTheGap) {
  FloorWithWall();
  NavMesh* mesh = NavWorld::Of(scene()).mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->polygonCount(), 0);

  NavPath path;
  ASSERT_TRUE(mesh->FindPath({-20, 0, -10}, {-20, 0, 10}, path));
  EXPECT_EQ(path.status, NavPath::Status::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  // Straight across is 20 m; round the wall's end at x = 15 it is over 70 m.
  EXPECT_GT(PathLength(path.corners), 70.0f);
  bool passesGap = false;
  for (Vector3 c : path.corners) passesGap |= c.x > 15;
  EXPECT_TRUE(passesGap);
  EXPECT_NEAR(path.corners.front().x, -20, 0.5f);
  EXPECT_NEAR(path.corners.back().z, 10, 0.5f);
}

TEST_F(NavTest, NearestPointAndPartialPath) {
  FloorWithWall();
  // A closed pen: its inside is walkable but cannot be reached from outside.
  Box("PenN", {20, 2, 25}, {10, 4, 1});
  Box("PenS", {20, 2, 15}, {10, 4, 1});
  Box("PenW", {15, 2, 20}, {1, 4, 10});
  Box("PenE", {25, 2, 20}, {1, 4, 10});
  NavMesh* mesh = NavWorld::Of(scene()).mesh();
  ASSERT_NE(mesh, nullptr);

  struct Case {
    Vector3 query;
    float maxDistance;
    bool found;
    Vector3 expected;
  } cases[] = {
      {{0, 3, -10}, 4, true, {0, 0, -10}},      // above the floor: straight down
      {{-29.9f, 0, -10}, 2, true, {-29, 0, -10}},  // at the edge: pulled in by the wall margin
      {{0, 30, -10}, 4, false, {}},              // too high above it
      {{100, 0, 0}, 5, false, {}},               // far outside
  };
  for (const Case& c : cases) {
    Vector3 p;
    EXPECT_EQ(mesh->SamplePosition(c.query, c.maxDistance, p), c.found) << c.query.x << "," << c.query.y;
    if (c.found) {
      EXPECT_NEAR(p.x, c.expected.x, 0.6f);
      EXPECT_NEAR(p.y, c.expected.y, 0.3f);
      EXPECT_NEAR(p.z, c.expected.z, 0.6f);
    }
  }

  NavPath path;
  ASSERT_TRUE(mesh->FindPath({-20, 0, -10}, {20, 0, 20}, path));
  EXPECT_EQ(path.status, NavPath::Status::Partial);
  // It ends outside the pen, next to it.
  Vector3 end = path.corners.back();
  EXPECT_TRUE(end.x < 15 || end.x > 25 || end.z < 15 || end.z > 25) << end.x << "," << end.z;
}

TEST_F(NavTest, MovingBodiesAndTriggersAreNotGround) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  BoxCollider* crate = Box("Crate", {5, 5, 5}, {6, 1, 6});  // a platform in the air...
  crate->gameObject()->AddComponent<Rigidbody>();           // ...that moves
  Box("Zone", {-5, 5, -5}, {6, 1, 6})->isTrigger = true;
  NavMesh* mesh = NavWorld::Of(scene()).mesh();
  ASSERT_NE(mesh, nullptr);
  Vector3 p;
  EXPECT_FALSE(mesh->FindNearest({5, 5.6f, 5}, {1, 1, 1}, p));
  EXPECT_FALSE(mesh->FindNearest({-5, 5.6f, -5}, {1, 1, 1}, p));
  EXPECT_TRUE(mesh->FindNearest({5, 0.2f, 5}, {1, 1, 1}, p));
}

TEST_F(NavTest, SecondLoadComesFromTheCacheAndAnswersTheSame) {
  FloorWithWall();
  NavWorld& first = NavWorld::Of(scene());
  ASSERT_EQ(first.source(), "built");
  const int polygons = first.mesh()->polygonCount();
  NavPath built;
  ASSERT_TRUE(first.mesh()->FindPath({-20, 0, -10}, {-20, 0, 10}, built));

  first.Rebuild();
  EXPECT_EQ(first.source(), "cache");
  EXPECT_EQ(first.mesh()->polygonCount(), polygons);
  NavPath cached;
  ASSERT_TRUE(first.mesh()->FindPath({-20, 0, -10}, {-20, 0, 10}, cached));
  ASSERT_EQ(cached.corners.size(), built.corners.size());
  for (size_t i = 0; i < built.corners.size(); ++i) EXPECT_EQ(cached.corners[i], built.corners[i]);
  EXPECT_TRUE(navLines.empty());

  // Other geometry under the same key file name is not taken from the cache.
  Box("Block", {0, 1, -20}, {4, 2, 4});
  first.Rebuild();
  EXPECT_EQ(first.source(), "built");
}

TEST_F(NavTest, CorruptCacheIsRebuiltWithOneLine) {
  FloorWithWall();
  NavWorld& world = NavWorld::Of(scene());
  ASSERT_EQ(world.source(), "built");
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(cacheDir())) file = e.path().string();
  ASSERT_FALSE(file.empty());
  const auto size = std::filesystem::file_size(file);

  struct Damage {
    const char* what;
    std::function<void()> apply;
  } damages[] = {
      {"truncated", [&] { std::filesystem::resize_file(file, size / 2); }},
      {"garbage", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh at all"; }},
      {"flipped tile bytes", [&] {
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(static_cast<std::streamoff>(size) - 200);
         f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
         f.seekp(160);  // inside the first tile's Detour header
         f.write("\0\0\0\0\0\0\0\0", 8);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    d.apply();
    navLines.clear();
    world.Rebuild();
    ASSERT_NE(world.mesh(), nullptr);
    EXPECT_EQ(world.source(), "built");
    ASSERT_EQ(navLines.size(), 1u);
    EXPECT_NE(navLines[0].find(file), std::string::npos);
    // The rewritten file loads again.
    world.Rebuild();
    EXPECT_EQ(world.source(), "cache");
  }
}

TEST_F(NavTest, EmptyGeometryHasNoMesh) {
  NavGeometry g;
  EXPECT_EQ(NavMesh::Build(g, {}), nullptr);
  // Only a steep roof: nothing walkable.
  g.AddVertex({0, 0, 0});
  g.AddVertex({0, 10, 0});
  g.AddVertex({10, 0, 0});
  g.AddTriangle(0, 1, 2);
  EXPECT_EQ(NavMesh::Build(g, {}), nullptr);
}

}  // namespace
}  // namespace dj

namespace dj {
namespace {

TEST_F(NavTest, UnusableGroundGivesNoMeshAndSaysWhy) {
  struct Case {
    const char* name;
    Vector3 position, size;
    const char* reason;
  } cases[] = {
      {"a ground of 40 km", {0, -0.5f, 0}, {40000, 1, 40}, "more than 16 km"},
      {"a ground at infinity", {std::numeric_limits<float>::infinity(), 0, 0}, {10, 1, 10}, "not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.RegisterSceneBuilder("Nav Case", [](Scene&) { return true; });
    engine.LoadSceneNow("Nav Case");
    navLines.clear();
    Box("Ground", c.position, c.size);
    EXPECT_EQ(NavWorld::Of(scene()).mesh(), nullptr);
    ASSERT_EQ(navLines.size(), 1u);
    EXPECT_NE(navLines[0].find(c.reason), std::string::npos) << navLines[0];
  }
}

}  // namespace
}  // namespace dj
