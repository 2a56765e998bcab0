// Hit testing in draw order through overlapping widgets, non-blocking canvas groups,
// raycast flags, inactive objects, masks and canvas sorting.
#include "UIFixture.h"
#include "UITestTypes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGraph.h"

namespace dj::test {
namespace {

class HitTest : public UIFixture {
 protected:
  // Refreshes the element list on each call, so a flag, order or active state changed just before
  // is seen without running a frame. The result is null when no target lies under the point.
  SceneObject* Hit(Vector2 p) {
    const auto& elements = ui.Refresh();
    return UIGraph::Raycast(elements, p);
  }
  std::string HitName(Vector2 p) {
    SceneObject* o = Hit(p);
    return o ? o->name() : "none";
  }
};

// Positions are offsets from the centre of an 800 by 600 canvas, with y upwards. Back covers x 300
// to 500 and y 200 to 400, Front x 350 to 450 and y 250 to 350, and InGroup y 360 to 400. The
// point (400, 380) is therefore above Front and inside both InGroup and Back, which makes Back the
// fallback when the group stops blocking.
TEST_F(HitTest, TopmostTargetWinsAndFlagsLetPointsThrough) {
  SceneObject* canvas = MakeCanvas();
  Image* back = MakeImage("Back", canvas, {}, {200, 200});
  Image* front = MakeImage("Front", canvas, {}, {100, 100});  // later sibling: on top
  SceneObject* groupObject = MakeRect("Group", canvas, {}, {10, 10})->gameObject();
  Image* inGroup = MakeImage("InGroup", groupObject, {0, 80}, {40, 40});
  auto* group = groupObject->AddComponent<CanvasGroup>();
  (void)back;

  EXPECT_EQ(HitName({400, 300}), "Front");
  EXPECT_EQ(HitName({480, 300}), "Back") << "outside the front image";
  EXPECT_EQ(HitName({10, 10}), "none");
  EXPECT_EQ(HitName({400, 380}), "InGroup");

  group->blocksRaycasts = false;
  EXPECT_EQ(HitName({400, 380}), "Back") << "a non-blocking group passes the pointer on";
  group->blocksRaycasts = true;
  group->interactable = false;
  EXPECT_EQ(HitName({400, 380}), "InGroup") << "non-interactable still blocks";

  front->raycastTarget = false;
  EXPECT_EQ(HitName({400, 300}), "Back");
  // Each switch is put back before the next one is tried, so that every check depends on one
  // cause.
  front->raycastTarget = true;
  front->gameObject()->SetActive(false);
  EXPECT_EQ(HitName({400, 300}), "Back") << "inactive objects are not hit";
  front->gameObject()->SetActive(true);
  front->SetEnabled(false);
  EXPECT_EQ(HitName({400, 300}), "Back") << "nor disabled graphics";
  front->SetEnabled(true);
  // Sibling order is draw order, so moving Front to the first place puts it beneath Back without
  // changing any flag.
  front->transform().SetAsFirstSibling();
  EXPECT_EQ(HitName({400, 300}), "Back") << "now drawn first, so under Back";
  (void)inGroup;
}

TEST_F(HitTest, LabelsInsideAButtonHitTheButton) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("Play", canvas, {}, {160, 60});
  // The label covers the whole button, so the press lands on the label and the button can get its
  // click only through its child.
  RectTransform* label = MakeRect("Label", b->gameObject(), {}, {160, 60});
  label->gameObject()->AddComponent<Text>()->text = "PLAY";
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(HitName({400, 300}), "Label");
  Click({400, 300});
  EXPECT_EQ(clicks, 1) << "the click goes up from the label to the button";
}

TEST_F(HitTest, HigherSortingOrderCanvasIsOnTop) {
  SceneObject* low = MakeCanvas("Low");
  SceneObject* high = MakeCanvas("High");
  high->GetComponent<Canvas>()->sortingOrder = 5;
  MakeImage("OnHigh", high, {}, {100, 100});
  MakeImage("OnLow", low, {}, {100, 100});
  EXPECT_EQ(HitName({400, 300}), "OnHigh");
  // This half settles the rule: High was created after Low and still ends up underneath, so the
  // sorting number outweighs creation order.
  high->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitName({400, 300}), "OnLow");
}

TEST_F(HitTest, MaskClipsHitsOfItsChildren) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* view = MakeRect("View", canvas, {}, {100, 100});
  view->gameObject()->AddComponent<RectMask2D>();
  // The view covers y 250 to 350, while this child is centred at y 400 and covers 250 to 550. Both
  // test points are inside the child, but just 330 is inside the view as well. The view has no
  // graphic of its own, so a clipped point finds nothing.
  MakeImage("Long", view->gameObject(), {0, 100}, {100, 300});
  EXPECT_EQ(HitName({400, 330}), "Long");
  EXPECT_EQ(HitName({400, 380}), "none") << "outside the mask";
}

TEST_F(HitTest, FadedOverlayThatDoesNotBlockLetsClicksReachTheButton) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("Play", canvas, {});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // A full-screen fade panel on top, as a fade-in screen uses.
  SceneObject* fade = MakeImage("Fade", canvas, {}, {800, 600})->gameObject();
  auto* group = fade->AddComponent<CanvasGroup>();
  // Alpha affects drawing and not hits: the panel was created after the button, so it stays the
  // topmost target until blocksRaycasts is cleared.
  group->alpha = 0;
  Click({400, 300});
  EXPECT_EQ(clicks, 0) << "a blocking panel eats the click even when invisible";
  group->blocksRaycasts = false;
  Click({400, 300});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace dj::test
