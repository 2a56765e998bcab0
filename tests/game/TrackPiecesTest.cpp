// The track pieces as the level generator lays them, in a real level with the whole game:
// door wings swing open for the player and shut again, the hammer swings across the road,
// the ram slides from stop to stop, and the half-pipe's curved walls send a ball dropped on
// them back down to its floor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Game.h"
#include "SceneSearch.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/track/TrackModels.h"

namespace dj {
namespace {

namespace fs = std::filesystem;

using test::FindEnding;

// Signed swing of an object about its local forward axis, degrees.
float SwingDegrees(const Transform& t) {
  const Vector3 down = t.rotation() * Vector3{0, -1, 0};
  const Vector3 side = t.parent() ? t.parent()->right() : Vector3::right();
  return std::asin(std::clamp(Vector3::Dot(down, side), -1.0f, 1.0f)) * 57.2957795f;
}

class TrackPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = (fs::temp_directory_path() / ("dj-track-" + std::to_string(::getpid()) + ".sqlite3")).string();
    fs::remove(prefs);
    CommandLine opts;
    opts.headless = true;
    opts.scene = "Level22";  // doors, a hammer, a ram and a half-pipe on one course
    opts.prefs = prefs;
    game = std::make_unique<Game>(opts);
    ASSERT_TRUE(game->Start());
    course = Engine::Get().Find("Course");
    ASSERT_NE(course, nullptr);
  }
  void TearDown() override {
    if (game) game->Finish();
    game.reset();
    fs::remove(prefs);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) game->Frame();
  }

  std::string prefs;
  std::unique_ptr<Game> game;
  SceneObject* course = nullptr;
};

TEST_F(TrackPieces, DoorWingsOpenForThePlayerAndCloseBehindIt) {
  SceneObject* doors = FindEnding(course, "doors");
  ASSERT_NE(doors, nullptr);
  SceneObject* left = Engine::Get().Find(std::string("Course/") + doors->name() + "/Wing L");
  SceneObject* right = Engine::Get().Find(std::string("Course/") + doors->name() + "/Wing R");
  ASSERT_TRUE(left && right);
  Seconds(0.5f);
  EXPECT_NEAR(left->transform().localEulerAngles().y, 0, 1) << "shut before the player comes";
  // The player's car, put 12 m before the doors (inside their 30 m approach), at rest.
  SceneObject* car = Engine::Get().FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  const Transform& d = doors->transform();
  car->GetComponent<Rigidbody>()->SetPose(d.position() - d.forward() * 12 + Vector3{0, 0.3f, 0}, d.rotation());
  Seconds(1);
  // Absolute open rotations: the left wing swings to −100°, the right to +100°.
  EXPECT_NEAR(left->transform().localEulerAngles().y, 260, 1);
  EXPECT_NEAR(right->transform().localEulerAngles().y, 100, 1);
  // Away again: shut once the open time and the swing back are over.
  car->GetComponent<Rigidbody>()->SetPose(d.position() - d.forward() * 80 + Vector3{0, 0.3f, 0}, d.rotation());
  Seconds(4);
  EXPECT_NEAR(right->transform().localEulerAngles().y, 0, 1);
}

TEST_F(TrackPieces, HammerSwingsAcrossTheRoad) {
  SceneObject* gantry = FindEnding(course, "hammer");
  ASSERT_NE(gantry, nullptr);
  SceneObject* hammer = Engine::Get().Find(std::string("Course/") + gantry->name() + "/Hammer");
  ASSERT_NE(hammer, nullptr);
  float low = 0, high = 0;
  for (int i = 0; i < 6 * 60; ++i) {
    game->Frame();
    const float a = SwingDegrees(hammer->transform());
    low = std::min(low, a);
    high = std::max(high, a);
  }
  // Both ways, far enough that the head (4.6 m down) crosses the road's middle half.
  EXPECT_LT(low, -20);
  EXPECT_GT(high, 20);
  // Still hanging from its hinge: the pivot has not moved.
  EXPECT_LT(Vector3::Distance(hammer->transform().position(), gantry->transform().TransformPoint({0, 6.5f, 0})), 0.05f);
}

TEST_F(TrackPieces, RamSlidesFromStopToStopAlongItsRail) {
  SceneObject* rail = FindEnding(course, "ram");
  ASSERT_NE(rail, nullptr);
  SceneObject* ram = Engine::Get().Find(std::string("Course/") + rail->name() + "/Ram");
  ASSERT_NE(ram, nullptr);
  auto* joint = ram->GetComponent<ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  const float reach = joint->linearLimit.limit;  // the rail's stops, each side of the middle
  ASSERT_GT(reach, 1.0f);
  float left = 0, right = 0, off = 0;
  for (int i = 0; i < 9 * 60; ++i) {
    game->Frame();
    const Vector3 p = rail->transform().InverseTransformPoint(ram->transform().position());
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    off = std::max(off, std::abs(p.z) + std::abs(p.y - 0.8f));
  }
  // Across the road both ways, to (nearly) the rail's stops and not through them.
  EXPECT_LT(left, -0.8f * reach);
  EXPECT_GT(right, 0.8f * reach);
  EXPECT_GT(left, -reach - 0.1f);
  EXPECT_LT(right, reach + 0.1f);
  EXPECT_LT(off, 0.05f) << "the ram leaves its rail";
}

TEST_F(TrackPieces, HalfPipeWallsSendABallBackToTheFloor) {
  EXPECT_LE(TrackModels::HalfPipe()->vertexCount(), TrackModels::kVertexBudget);
  SceneObject* pipe = FindEnding(course, "half-pipe");
  ASSERT_NE(pipe, nullptr);
  const Transform& t = pipe->transform();
  const float f = TrackModels::kPipeFloor / 2, r = TrackModels::kPipeRadius;
  struct Case {
    const char* where;
    float x;
  } cases[] = {{"right wall", f + r * 0.8f}, {"left wall", -f - r * 0.8f}};
  for (const Case& c : cases) {
    SceneObject* ball = Engine::Get().activeScene().CreateObject("Ball");
    ball->transform().SetPosition(t.TransformPoint({c.x, r + 0.5f, TrackModels::kPipeLength / 2}));
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass = 5;
    body->angularDrag = 1;
    float lowest = 1e9f, widest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
      game->Frame();
      const Vector3 p = t.InverseTransformPoint(ball->transform().position());
      lowest = std::min(lowest, p.y);
      widest = std::max(widest, std::abs(p.x));
      if (i == 4 * 60 - 1) {
        EXPECT_NEAR(p.z, TrackModels::kPipeLength / 2, 2) << c.where << ": rolled across, not along";
      }
    }
    EXPECT_NEAR(lowest, 0.3f, 0.1f) << c.where << ": down on the floor";
    EXPECT_LT(widest, f + r) << c.where << ": never over a wall";
    Destroy(ball);
  }
}

}  // namespace
}  // namespace dj
