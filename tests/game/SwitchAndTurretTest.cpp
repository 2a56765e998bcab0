// Two set pieces of the levels, with the whole game: the DJ switch of Level5 (a pressure plate:
// driving onto its pad hides the crate wall for the switch's seconds) and the DJ turret of
// Level7 (its head turns with the steering keys and never leaves its pedestal).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Game.h"
#include "SceneSearch.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputInjector.h"
#include "platform/physics/Rigidbody.h"
#include "world/DisableTemporarily.h"

namespace dj {
namespace {

namespace fs = std::filesystem;

using test::FindEnding;

class LevelPieces : public ::testing::Test {
 protected:
  void Start(const std::string& scene) {
    prefs_ = (fs::temp_directory_path() / ("dj-pieces-" + scene + "-" + std::to_string(::getpid()) + ".sqlite3")).string();
    fs::remove(prefs_);
    CommandLine opts;
    opts.headless = true;
    opts.scene = scene;
    opts.prefs = prefs_;
    game_ = std::make_unique<Game>(opts);
    ASSERT_TRUE(game_->Start());
    Time::SetTimeScale(1);  // a pause of an earlier run outlives its game
    Seconds(0.5f);
    car_ = Engine::Get().FindWithTag("Player");
    ASSERT_NE(car_, nullptr) << "no player vehicle";
    course_ = Engine::Get().Find("Course");
    ASSERT_NE(course_, nullptr);
  }
  void TearDown() override {
    if (game_) game_->Finish();
    game_.reset();
    fs::remove(prefs_);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) game_->Frame();
  }
  /// Puts the car at rest on `where`, `ahead` metres along its forward, as a fall reset does.
  void PlaceCar(const Transform& where, float ahead) {
    auto* body = car_->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetPose(where.position() + where.forward() * ahead + Vector3(0, 0.6f, 0), where.rotation());
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }

  std::unique_ptr<Game> game_;
  std::string prefs_;
  SceneObject* car_ = nullptr;
  SceneObject* course_ = nullptr;
};

TEST_F(LevelPieces, DrivingOntoTheSwitchPadHidesTheCrateWallForItsSeconds) {
  Start("Level5");
  SceneObject* pad = FindEnding(course_, " switch");
  SceneObject* wall = FindEnding(course_, " switch wall");
  ASSERT_TRUE(pad && wall) << "Level5 has no complete switch";
  auto* hider = pad->GetComponent<DisableTemporarily>();
  ASSERT_NE(hider, nullptr);
  const size_t crates = wall->transform().children().size();
  ASSERT_GE(crates, 10u) << "a wall of crates across the road";
  auto wallStanding = [&] {
    if (!wall->activeInHierarchy() || wall->transform().children().size() != crates) return false;
    for (Transform* c : wall->transform().children())
      if (!c->gameObject()->activeInHierarchy()) return false;
    return true;
  };
  EXPECT_TRUE(wallStanding());

  PlaceCar(pad->transform(), 1.5f);
  Seconds(0.1f);
  EXPECT_FALSE(wall->activeInHierarchy()) << "the pad drops the wall as the car drives onto it";
  EXPECT_TRUE(pad->activeInHierarchy() && hider->isActiveAndEnabled()) << "the switch keeps its own wait";
  Seconds(hider->disableDuration - 0.4f);  // the car stands on the pad all along: one entry
  EXPECT_FALSE(wall->activeInHierarchy()) << "hidden for the switch's seconds";
  Seconds(0.5f);
  EXPECT_TRUE(wallStanding()) << "every crate back after " << hider->disableDuration << " s";
}

TEST_F(LevelPieces, TurretHeadTurnsWithTheSteeringKeysAndStaysOnItsPedestal) {
  Start("Level7");
  SceneObject* turret = FindEnding(course_, " turret");
  ASSERT_NE(turret, nullptr) << "Level7 has no turret";
  Transform* head = turret->transform().Find("Head");
  ASSERT_NE(head, nullptr);
  const Vector3 at = head->position();
  const Vector3 facing = head->forward();

  InputInjector::Key("W", true);  // the throttle key moves the car, not the turret
  Seconds(1);
  InputInjector::Key("W", false);
  Seconds(0.5f);
  EXPECT_LT((head->position() - at).magnitude(), 1e-3f);

  InputInjector::Key("D", true);
  Seconds(1);
  InputInjector::Key("D", false);
  Seconds(1);
  const Vector3 turned = head->forward();
  EXPECT_LT(Vector3::Dot(turned, facing), 0.8f) << "a second of steering swings the head well round";
  EXPECT_GT(Vector3::Cross(facing, turned).y, 0) << "to the right, as the car steers";
  EXPECT_NEAR(turned.y, facing.y, 1e-3f) << "about its own up only";
  EXPECT_LT((head->position() - at).magnitude(), 1e-3f) << "on its pedestal";
}

}  // namespace
}  // namespace dj
