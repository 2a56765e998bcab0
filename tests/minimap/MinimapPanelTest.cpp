// Camera followers, the corner/centre toggle, and reveal triggers with their message.
#include "MinimapFixture.h"
#include "minimap/MinimapFollow.h"
#include "minimap/MinimapIconTrigger.h"
#include "minimap/MinimapToggle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

// Covers the components that move the map camera, resize the panel and reveal icons. The follower
// and toggle tests set public fields, run a frame and read the transforms back. TriggerTest adds a
// trigger zone, a tagged player and a message, and drives the trigger once through physics and
// once by direct calls. Its setup runs one frame, because the trigger must start before any entry
// is tested.
TEST_F(MinimapFixture, FollowersKeepAboveTheTarget) {
  SceneObject* car = Place("Car", {10, 1, -5});
  car->transform().SetEulerAngles({0, 120, 0});
  auto* follow = Place("Follow", {})->AddComponent<MinimapFollow>();
  auto* turn = Place("Turn", {})->AddComponent<MinimapController>();
  // Faces down from the outset, because this follower copies only the position and leaves its
  // rotation to whoever placed it.
  follow->transform().SetEulerAngles({90, 0, 0});
  Frames();  // no target: nothing moves
  EXPECT_EQ(follow->transform().position(), Vector3(0, 0, 0));

  follow->SetTarget(car);
  turn->SetTarget(car);
  turn->offset = {0, 30, 0};
  Frames();
  // No offset was set, so the default applies: 1 + 50 = 51, with x and z taken from the car.
  EXPECT_EQ(follow->transform().position(), Vector3(10, 51, -5));
  EXPECT_NEAR(follow->transform().eulerAngles().y, 0, 1e-3f);  // rotation untouched
  EXPECT_EQ(turn->transform().position(), Vector3(10, 31, -5));
  EXPECT_NEAR(turn->transform().eulerAngles().x, 90, 1e-2f);
  EXPECT_NEAR(Vector3::Dot(turn->transform().up(), car->transform().forward()), 1, 1e-3f);
}

TEST_F(MinimapFixture, ToggleSwitchesCornerAndCentre) {
  // The odd size and position must be overwritten on the first frame, which shows that the corner
  // layout is applied at start.
  RectTransform* panel = Rect("Panel", canvas, {50, 50}, {3, 3});
  auto* toggle = canvas->AddComponent<MinimapToggle>();
  toggle->minimapPanel = panel;
  Frames();  // starts in the corner
  // Shared by the start and the return from the large view, so that anchors and pivot are checked
  // as well as size and position.
  auto expectCorner = [&] {
    EXPECT_EQ(panel->anchorMin, Vector2(1, 0));
    EXPECT_EQ(panel->anchorMax, Vector2(1, 0));
    EXPECT_EQ(panel->pivot, Vector2(1, 0));
    // Anchor and pivot are both the bottom right corner, so this is the gap from that corner. On
    // an 800 × 600 canvas the panel spans x 500 to 700 and y 100 to 300.
    EXPECT_EQ(panel->anchoredPosition, Vector2(-100, 100));
    EXPECT_EQ(panel->sizeDelta, Vector2(200, 200));
  };
  expectCorner();
  toggle->ToggleMap();
  EXPECT_TRUE(toggle->isExpanded());
  EXPECT_EQ(panel->anchorMin, Vector2(0.5f, 0.5f));
  EXPECT_EQ(panel->pivot, Vector2(0.5f, 0.5f));
  EXPECT_EQ(panel->anchoredPosition, Vector2(0, 0));
  EXPECT_EQ(panel->sizeDelta, Vector2(600, 600));
  toggle->ToggleMap();
  EXPECT_FALSE(toggle->isExpanded());
  expectCorner();
}

class TriggerTest : public MinimapFixture {
 protected:
  void SetUp() override {
    zone = Place("Reveal", {0, 0, 0});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    found = Rect("Found Icon", canvas, {20, 20});
    found->gameObject()->SetActive(false);
    hint = Rect("Hint Icon", canvas, {20, 20});
    messageRect = Rect("Message", canvas, {300, 60});
    // A resting scale other than 1 shows that the bounce multiplies the original scale: its peak
    // is 2 × 1.3 = 2.6, not 1.3.
    messageRect->transform().SetLocalScale({2, 2, 2});
    label = messageRect->gameObject()->AddComponent<Text>();
    // Red and fully transparent: the message must raise alpha while leaving the colour itself
    // alone.
    label->color = Color{1, 0, 0, 0};
    trigger = zone->AddComponent<MinimapIconTrigger>();
    // The null entry stands for an empty slot, which must not keep the message or the other list
    // from being handled.
    trigger->iconsToEnable = {found, nullptr};
    trigger->iconsToDisable = {hint};
    trigger->messageText = label;
    trigger->messageRect = messageRect;
    player = Place("Car", {0, 0, 30});
    player->SetTag("Player");
    playerCollider = player->AddComponent<BoxCollider>();
    player->AddComponent<Rigidbody>()->isKinematic = true;  // a trigger pair needs a body
    other = Place("Stranger", {0, 0, 40});
    otherCollider = other->AddComponent<BoxCollider>();
    Frames();  // Start: the message's resting scale is taken
  }
  SceneObject *zone = nullptr, *player = nullptr, *other = nullptr;
  BoxCollider *playerCollider = nullptr, *otherCollider = nullptr;
  RectTransform *found = nullptr, *hint = nullptr, *messageRect = nullptr;
  Text* label = nullptr;
  MinimapIconTrigger* trigger = nullptr;
};

TEST_F(TriggerTest, PlayerEntryRevealsIconsAndPopsTheMessage) {
  EXPECT_EQ(trigger->originalScale(), Vector3(2, 2, 2));
  // Driving into the volume (real trigger contact).
  player->transform().SetPosition({0, 0, 0});
  float biggest = 0;
  bool entered = false;
  // Contact is reported by a physics step, so a few frames are allowed; stopping at the first hit
  // keeps the animation timing below close to its start.
  for (int i = 0; i < 10 && !entered; ++i) {
    Frames();
    entered = trigger->hasTriggered();
  }
  ASSERT_TRUE(entered);
  EXPECT_TRUE(found->gameObject()->activeSelf());
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_EQ(label->text, "Location Found!");
  EXPECT_EQ(label->color.a, 1);
  EXPECT_EQ(label->color.r, 1);

  // Bounce: up to 1.3 × in 0.25 s, back in 0.25 s, then a 2 s fade.
  float alphaAtHalfFade = -1;
  // 150 frames of 0.02 s are 3 s, enough for the 2.5 s of bounce and fade.
  for (int i = 0; i < 150; ++i) {
    biggest = std::max(biggest, messageRect->transform().localScale().x);
    // Frame 75 is 1.5 s in: 0.5 s of bounce plus half of the 2 s fade.
    if (i == 25 + 50) alphaAtHalfFade = label->color.a;
    Frames();
  }
  // Scale is sampled once a frame, so the exact peak can be missed. An even rise of 0.6 in 0.25 s
  // moves 0.048 a frame, which the tolerance covers.
  EXPECT_NEAR(biggest, 2 * 1.3f, 0.06f);
  EXPECT_EQ(messageRect->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(alphaAtHalfFade, 0.5f, 0.05f);
  EXPECT_EQ(label->color.a, 0);
}

// Calls the handler directly, so no physics is involved. The stranger comes first to show that a
// rejected entry does not use up the single trigger.
TEST_F(TriggerTest, OnlyTheFirstPlayerEntryCounts) {
  struct Step {
    const char* what;
    bool player;
    bool changes;
  } steps[] = {
      {"a stranger", false, false},
      {"the player", true, true},
      {"the player again", true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Text and hint are put back before each step, so that a change can only come from this entry.
    label->text = "before";
    hint->gameObject()->SetActive(true);
    trigger->OnTriggerEnter(s.player ? static_cast<Collider&>(*playerCollider) : *otherCollider);
    EXPECT_EQ(label->text, s.changes ? "Location Found!" : "before");
    EXPECT_EQ(hint->gameObject()->activeSelf(), !s.changes);
  }

  // Without triggerOnce every entry restarts the message.
  trigger->triggerOnce = false;
  label->text = "before";
  trigger->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(label->text, "Location Found!");
}

}  // namespace
}  // namespace dj::test
