// The roller door of the levels, with its animation as the game loads it: shut at rest (its
// own panel never counts as someone arriving), rolled up for a vehicle in its approach zone,
// still up a moment after the vehicle reached the door, and down again after that.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Game.h"
#include "SceneSearch.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "world/Door.h"

namespace dj {
namespace {

namespace fs = std::filesystem;

using test::FindEnding;

TEST(RollerDoor, ShutAtRestUpForTheVehicleAndDownAgainAfterIt) {
  const std::string prefs = (fs::temp_directory_path() / ("dj-rollerdoor-" + std::to_string(::getpid()) + ".sqlite3")).string();
  fs::remove(prefs);
  CommandLine opts;
  opts.headless = true;
  opts.scene = "Level10";
  opts.prefs = prefs;
  auto game = std::make_unique<Game>(opts);
  ASSERT_TRUE(game->Start());
  auto seconds = [&](float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) game->Frame();
  };
  SceneObject* course = Engine::Get().Find("Course");
  ASSERT_NE(course, nullptr);
  SceneObject* piece = FindEnding(course, "roller door");
  ASSERT_NE(piece, nullptr) << "Level10 has no roller door";
  SceneObject* doorObject = piece->transform().Find("Door") ? piece->transform().Find("Door")->gameObject() : nullptr;
  ASSERT_NE(doorObject, nullptr);
  Door* door = doorObject->GetComponent<Door>();
  ASSERT_NE(door, nullptr);
  const Transform* panel = doorObject->transform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  seconds(3);
  SceneObject* player = Engine::Get().FindWithTag("Player");
  ASSERT_NE(player, nullptr) << "no player vehicle";
  Collider* vehicle = player->GetComponentInChildren<Collider>();
  ASSERT_NE(vehicle, nullptr) << "the player vehicle has no collider";

  EXPECT_LT(panel->localPosition().y, 0.05f) << "the door must be shut before anyone comes";
  door->OnTriggerEnter(*vehicle);
  seconds(1);
  EXPECT_GT(panel->localPosition().y, 4.0f) << "rolled up for the vehicle";
  door->OnTriggerExit(*vehicle);  // the vehicle reaches the door
  seconds(1);
  EXPECT_GT(panel->localPosition().y, 4.0f) << "still up while the vehicle passes under it";
  seconds(2.5f);
  EXPECT_LT(panel->localPosition().y, 0.05f) << "down again behind the vehicle";
  game->Finish();
  game.reset();
  fs::remove(prefs);
}

}  // namespace
}  // namespace dj
