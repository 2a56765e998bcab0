// TriggerEvent on a small scene read from text (so the event's calls come through the scene
// loader): a pad whose entry drops a wall for a few seconds, a kinematic "Player" car and an
// untagged one driven into it, and a pad bound to a method that does not exist.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/data/SceneFile.h"
#include "world/TriggerEvent.h"

namespace dj::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Pad", "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 2]}},
    {"type": "TriggerEvent", "fields": {"onEnter": [
      {"target": {"object": "Pad", "component": "DisableTemporarily"}, "method": "DisableAllForSeconds"}]}},
    {"type": "DisableTemporarily", "fields": {"objectsToDisable": ["Wall"], "disableDuration": 2}}]},
  {"name": "Broken", "position": [20, 0, 0], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
    {"type": "TriggerEvent", "fields": {"onEnter": [
      {"target": {"object": "Broken", "component": "TriggerEvent"}, "method": "NoSuchMethod"}]}}]},
  {"name": "Wall", "position": [0, 0, 10]},
  {"name": "Car", "tag": "Player", "position": [-10, 0, 0], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
  {"name": "Traffic", "position": [-20, 0, 0], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}
]})";

class TriggerEventTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), kScene, "pads.json"));
    Frames(1);
    ASSERT_EQ(Problems(), "");
    auto* pad = Find("Pad")->GetComponent<TriggerEvent>();
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->onEnter.persistentCount(), 1u);
    pad->onEnter.AddListener([this] { ++raised; });
  }
  /// Puts a car at x and runs a few frames, so at least one physics step sees it there.
  void Place(const char* car, float x) {
    Find(car)->transform().SetPosition({x, 0, 0});
    Frames(3);
  }
  bool WallUp() { return Find("Wall")->activeSelf(); }

  int raised = 0;
};

TEST_F(TriggerEventTest, OnlyATaggedEntryRaisesTheBoundCall) {
  Place("Traffic", 0);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(WallUp()) << "an untagged collider calls nothing";

  Place("Car", 0);
  Frames(30);  // standing on the pad is one entry, not one per step
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(WallUp()) << "the bound call ran on the pad's DisableTemporarily";
  Seconds(2.1);
  EXPECT_TRUE(WallUp());

  Place("Car", -10);
  Place("Car", 0);
  EXPECT_EQ(raised, 2) << "off and on again is a new entry";
  EXPECT_FALSE(WallUp());
  EXPECT_EQ(Problems(), "");
}

TEST_F(TriggerEventTest, AMissingMethodLogsOneLineNamingThePad) {
  Place("Car", 20);
  const std::string problems = Problems();
  EXPECT_NE(problems.find("Broken (TriggerEvent)"), std::string::npos) << problems;
  EXPECT_NE(problems.find("NoSuchMethod"), std::string::npos) << problems;
  EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
  EXPECT_TRUE(WallUp());
}

}  // namespace
}  // namespace dj
