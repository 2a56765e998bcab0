// Pointer events: several touches at once, drags with positions and frame deltas, drag
// versus click, hover, and event-trigger handlers added by code.
#include "UIFixture.h"
#include "UITestTypes.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"

namespace dj::test {
namespace {

class PointerEvents : public UIFixture {
 protected:
  // The image gives the object something for the raycast to hit; the probe beside it records the
  // events that arrive, in order.
  PointerProbe* MakeProbe(const char* name, SceneObject* parent, Vector2 pos, Vector2 size) {
    return MakeImage(name, parent, pos, size)->gameObject()->AddComponent<PointerProbe>();
  }
  // Shares its name with the Touch type. That works because a name followed by :: is looked up as
  // a type or namespace, so Touch::Phase still finds the enum. An injected touch is dealt with by
  // the next Frame().
  void Touch(int64_t id, Touch::Phase phase, Vector2 p) { InputInjector::Touch(id, phase, p); }
};

// Offsets from the canvas centre at (400, 300) put Gas at (650, 100) and Left at (100, 100), the
// points touched below. The two ids differ so that each finger keeps its own press, and each click
// is counted when its own finger lifts.
TEST_F(PointerEvents, TwoFingersPressTwoButtonsAtOnce) {
  SceneObject* canvas = MakeCanvas();
  Button* gas = MakeButton("Gas", canvas, {250, -200}, {120, 120});
  Button* left = MakeButton("Left", canvas, {-300, -200}, {120, 120});
  int gasClicks = 0, leftClicks = 0;
  gas->onClick.AddListener([&] { ++gasClicks; });
  left->onClick.AddListener([&] { ++leftClicks; });

  Touch(11, Touch::Phase::Began, {650, 100});
  Touch(22, Touch::Phase::Began, {100, 100});
  Frame();
  EXPECT_TRUE(gas->isPointerDown());
  EXPECT_TRUE(left->isPointerDown());
  // No touch events are sent during these frames; a held finger must stay down without being
  // reported again.
  Frames(3);  // both held
  EXPECT_TRUE(gas->isPointerDown() && left->isPointerDown());
  Touch(22, Touch::Phase::Ended, {100, 100});
  Frame();
  EXPECT_TRUE(gas->isPointerDown()) << "lifting one finger leaves the other pressing";
  EXPECT_FALSE(left->isPointerDown());
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(gasClicks, 0);
  Touch(11, Touch::Phase::Ended, {650, 100});
  Frame();
  EXPECT_FALSE(gas->isPointerDown());
  EXPECT_EQ(gasClicks, 1);
}

// The drag starts when the finger is more than the threshold away from where it went down: 405 is
// 5 px away and gives nothing, while 420 is 20 px away and gives "begin" and "drag" in the same
// frame. The probe takes both the press and the drag, so its press survives and the release still
// gives a click, between "up" and "end".
TEST_F(PointerEvents, TouchDragReportsPositionsAndFrameDeltas) {
  SceneObject* canvas = MakeCanvas();
  PointerProbe* knob = MakeProbe("Joystick", canvas, {}, {300, 300});
  Touch(5, Touch::Phase::Began, {400, 300});
  Frame();
  Touch(5, Touch::Phase::Moved, {405, 300});  // under the 10 px threshold
  Frame();
  Touch(5, Touch::Phase::Moved, {420, 300});
  Frame();
  Touch(5, Touch::Phase::Moved, {440, 310});
  Frame();
  Frame();  // stationary: no drag event
  Touch(5, Touch::Phase::Ended, {440, 310});
  Frame();
  EXPECT_EQ(knob->Kinds(), (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
  // The counter drops just on events of the wanted kind, because && stops at the first false test,
  // so find("drag", 1) returns the second drag. With no match it returns a default event, which
  // the comparisons below would then reject.
  auto find = [&](const char* kind, int nth) {
    for (const auto& e : knob->events)
      if (e.kind == kind && nth-- == 0) return e;
    return PointerProbe::Event{};
  };
  EXPECT_EQ(find("down", 0).pointerId, 0) << "the first finger is pointer 0";
  EXPECT_EQ(find("drag", 0).position, Vector2(420, 300));
  // Measured from the previous frame and not from the press: 420 - 405 = 15, although the finger
  // is 20 px from its start. The small move that raised no event still counts as the previous
  // position.
  EXPECT_EQ(find("drag", 0).delta, Vector2(15, 0)) << "this frame's movement";
  EXPECT_EQ(find("drag", 1).position, Vector2(440, 310));
  EXPECT_EQ(find("drag", 1).delta, Vector2(20, 10));
  EXPECT_EQ(find("end", 0).position, Vector2(440, 310));
}

TEST_F(PointerEvents, MouseDragUsesPointerMinusOne) {
  SceneObject* canvas = MakeCanvas();
  PointerProbe* p = MakeProbe("Wheel", canvas, {}, {300, 300});
  InputInjector::PointerButton(0, true, {400, 300});
  Frame();
  InputInjector::PointerMove({380, 260});
  Frame();
  InputInjector::PointerButton(0, false, {380, 260});
  Frame();
  // One frame of movement gives one drag; the release happens at the same position and adds none.
  // This also guarantees that the list is not empty when its last entry is read below.
  ASSERT_EQ(p->Count("drag"), 1);
  for (const auto& e : p->events) EXPECT_EQ(e.pointerId, PointerEventData::kMouseLeft) << e.kind;
  EXPECT_EQ(p->events[p->events.size() - 1].kind, "end");
}

// The button covers y 275 to 325 and the list y 100 to 500. Moving to y 330 passes the threshold
// and leaves the button but stays on the list, which handles drags and so takes over the pointer.
TEST_F(PointerEvents, DraggingOffAButtonInsideADraggableGivesNoClick) {
  SceneObject* canvas = MakeCanvas();
  PointerProbe* list = MakeProbe("List", canvas, {}, {400, 400});
  Button* b = MakeButton("Level1", list->gameObject(), {}, {100, 50});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Touch(1, Touch::Phase::Began, {400, 300});
  Frame();
  EXPECT_TRUE(b->isPointerDown());
  Touch(1, Touch::Phase::Moved, {400, 330});
  Frame();
  EXPECT_FALSE(b->isPointerDown()) << "the drag took the pointer: the button got its up";
  EXPECT_EQ(list->Count("begin"), 1);
  // Goes back over the button before lifting, so the release point alone would allow a click. What
  // prevents it is that the press was given up when the drag began.
  Touch(1, Touch::Phase::Moved, {400, 300});
  Frame();
  Touch(1, Touch::Phase::Ended, {400, 300});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(list->Count("end"), 1);
}

// Nothing here handles drags, so unlike in the list case the press stays with the button until
// release. The click is refused because the pointer comes up over something else.
TEST_F(PointerEvents, ReleaseAwayFromTheButtonIsNoClick) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("B", canvas, {});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  InputInjector::PointerButton(0, true, {400, 300});
  Frame();
  InputInjector::PointerButton(0, false, {700, 500});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPointerDown());
}

TEST_F(PointerEvents, MouseHoverEntersAndExits) {
  SceneObject* canvas = MakeCanvas();
  PointerProbe* p = MakeProbe("P", canvas, {}, {100, 100});
  Button* b = MakeButton("Over", p->gameObject(), {}, {50, 50});
  // Starts on an empty spot so that the move to the centre is a real entry. The parent covers x
  // 350 to 450 and the child x 375 to 425, so x = 440 later leaves the child alone.
  InputInjector::PointerMove({10, 10});
  Frame();
  InputInjector::PointerMove({400, 300});
  Frame();
  EXPECT_EQ(p->Count("enter"), 1) << "entering a child enters its parents";
  EXPECT_TRUE(b->isPointerInside());
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
  InputInjector::PointerMove({440, 300});  // still inside the parent, off the child
  Frame();
  EXPECT_FALSE(b->isPointerInside());
  // Moving from a child to its parent must not look like leaving the parent; its exit comes when
  // the pointer is outside both.
  EXPECT_EQ(p->Count("exit"), 0);
  InputInjector::PointerMove({10, 10});
  Frame();
  EXPECT_EQ(p->Count("exit"), 1);
  EXPECT_FALSE(ui.eventSystem().IsPointerOverGameObject());
}

TEST_F(PointerEvents, EventTriggerRunsHandlersAddedByCode) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* wheel = MakeImage("SteeringWheel", canvas, {}, {200, 200})->gameObject();
  auto* trigger = wheel->AddComponent<EventTrigger>();
  // Declared before the handlers are added because they hold it by reference, and it must exist
  // for as long as they can run.
  std::vector<std::string> seen;
  trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& d) {
    seen.push_back("down " + std::to_string(int(d.position.x)));
  });
  trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData& d) {
    seen.push_back("drag " + std::to_string(int(d.position.x)) + " " + std::to_string(int(d.delta.x)));
  });
  trigger->AddListener(EventTriggerType::EndDrag, [&](PointerEventData&) { seen.push_back("end"); });
  Touch(3, Touch::Phase::Began, {400, 300});
  Frame();
  Touch(3, Touch::Phase::Moved, {430, 300});
  Frame();
  Touch(3, Touch::Phase::Ended, {430, 300});
  Frame();
  // The drag moved from 400 to 430, so its delta is 30. No handler is added for the start of the
  // drag or for the release, so neither shows in the list.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 400", "drag 430 30", "end"}));
  trigger->RemoveAllListeners();
  Touch(4, Touch::Phase::Began, {400, 300});
  Frame();
  // The same press as before adds nothing, so the count stays at the three entries from the first
  // gesture.
  EXPECT_EQ(seen.size(), 3u);
}

// The handler removes the very object whose click is being delivered, so event dispatch must cope
// with its target going away. After the first click b must not be used again, which is why the
// final check looks the button up by path.
TEST_F(PointerEvents, ObjectDestroyedByItsHandlerIsSafe) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("Close", canvas, {});
  b->onClick.AddListener([&] { engine.Destroy(b->gameObject()); });
  Click({400, 300});
  Frames(2);
  Click({400, 300});  // nothing there any more
  EXPECT_EQ(engine.activeScene().FindByPath("Canvas/Close"), nullptr);
}

}  // namespace
}  // namespace dj::test
