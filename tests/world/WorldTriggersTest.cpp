// Barricade, door and the show/hide switches on fixtures/assets/scenes/WorldTriggers.json:
// a kinematic "Player" car and an untagged traffic car are placed into the trigger
// volumes, and the physics step delivers the entries and exits.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "world/BarricadeController.h"
#include "world/Door.h"

namespace dj::test {
namespace {

class WorldTriggers : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(engine.LoadSceneNow("WorldTriggers"));
    Frames(1);
    ASSERT_EQ(Problems(), "");
    barricade = Find("Gate")->GetComponent<BarricadeController>();
  }
  /// Puts a car at x (the volumes sit at x = 0, 10, 20, 30) and runs a few frames, so at
  /// least one physics step sees it there.
  void Place(const char* car, float x) {
    Find(car)->transform().SetPosition({x, 0, 0});
    Frames(3);
  }
  float ArmAngleTo(Quaternion q) { return Quaternion::Angle(Find("Gate/Arm")->transform().localRotation(), q); }
  bool Active(const char* path) { return Find(path)->activeSelf(); }

  BarricadeController* barricade = nullptr;
};

const Quaternion kClosed = Quaternion::Euler(0, 30, 0);
const Quaternion kOpen = Quaternion::Euler(0, 0, -90);  // absolute, not relative to kClosed

TEST_F(WorldTriggers, BarrierOpensForThePlayerStaysOpenThenClosesInThreeSeconds) {
  EXPECT_NEAR(ArmAngleTo(kClosed), 0, 0.01f);
  Find("Car")->transform().SetPosition({0, 0, 0});
  int frames = 0;
  while (!barricade->isOpening && frames < 10) { Frames(1); ++frames; }
  ASSERT_TRUE(barricade->isOpening);
  int cycle = 0;
  bool sawOpen = false, sawClosing = false;
  while (barricade->isOpening && cycle < 400) {
    Frames(1);
    ++cycle;
    if (cycle == 40) {
      EXPECT_NEAR(ArmAngleTo(kOpen), 0, 0.01f);
      EXPECT_FALSE(barricade->isClosing);
      sawOpen = true;
    }
    if (cycle == 100) {  // out and in again while open: ignored
      Place("Car", -10);
      Place("Car", 0);
      cycle += 6;
    }
    sawClosing |= barricade->isClosing;
  }
  EXPECT_TRUE(sawOpen);
  EXPECT_TRUE(sawClosing);
  // Half a second up, two seconds open, half a second down, in whole frames.
  EXPECT_GE(cycle, 179);
  EXPECT_LE(cycle, 182);
  EXPECT_NEAR(ArmAngleTo(kClosed), 0, 0.01f);
  EXPECT_FALSE(barricade->isClosing);

  // Closed again: a new entry starts a new cycle.
  Place("Car", -10);
  Place("Car", 0);
  EXPECT_TRUE(barricade->isOpening);
}

TEST_F(WorldTriggers, UntaggedColliderMovesNoBarrierAndFlipsNoSwitch) {
  for (float x : {0.0f, 20.0f, 30.0f}) Place("Traffic", x);
  EXPECT_FALSE(barricade->isOpening);
  EXPECT_NEAR(ArmAngleTo(kClosed), 0, 0.01f);
  EXPECT_FALSE(Active("Props/Hidden"));
  EXPECT_TRUE(Active("Props/Cone"));
}

TEST_F(WorldTriggers, AnyColliderOpensTheDoorWhileInside) {
  auto* animator = Find("Door")->GetComponent<Animator>();
  for (const char* car : {"Traffic", "Car"}) {
    SCOPED_TRACE(car);
    Place(car, 10);
    EXPECT_TRUE(animator->GetBool("DoorOpen"));
    EXPECT_FALSE(animator->GetBool("DoorClose"));
    EXPECT_EQ(animator->currentStateName(), "Open");
    Place(car, -10);
    EXPECT_FALSE(animator->GetBool("DoorOpen"));
    EXPECT_TRUE(animator->GetBool("DoorClose"));
    EXPECT_EQ(animator->currentStateName(), "Closed");
  }
}

TEST_F(WorldTriggers, PlayerShowsAndHidesObjectsSkippingEmptyEntries) {
  Place("Car", 20);
  EXPECT_TRUE(Active("Props/Hidden"));
  EXPECT_TRUE(Active("Props/Ramp"));
  Place("Car", 30);
  EXPECT_FALSE(Active("Props/Cone"));
  EXPECT_FALSE(Active("Props/Sign"));
  // No state of their own: every entry acts again.
  Find("Props/Ramp")->SetActive(false);
  Place("Car", 20);
  EXPECT_TRUE(Active("Props/Ramp"));
  EXPECT_EQ(Problems(), "");
}

TEST_F(WorldTriggers, DoorWithoutAnAnimatorDoesNothing) {
  SceneObject* bare = engine.activeScene().CreateObject("BareDoor");
  bare->transform().SetPosition({40, 0, 0});
  bare->AddComponent<BoxCollider>()->isTrigger = true;
  bare->AddComponent<Door>();
  Frames(1);
  Place("Car", 40);
  Place("Car", -10);
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace dj::test
