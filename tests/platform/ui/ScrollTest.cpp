// Scroll views: wheel and drag move the content within its limits; the scrollbar follows
// and drives it back.
#include "UIFixture.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace dj::test {
namespace {

class Scrolling : public UIFixture {
 protected:
  // Builds a view 100 high over content 500 high, which leaves 400 units of travel. The content is
  // anchored and pivoted at the view's top edge, so its anchored y is simply the distance
  // scrolled, from 0 to 400.
  Scrolling() {
    SceneObject* canvas = MakeCanvas();
    SceneObject* view = MakeImage("Scroll View", canvas, {}, {200, 100})->gameObject();
    view->AddComponent<RectMask2D>();
    content = MakeRect("Content", view, {}, {0, 500});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    SceneObject* bar = MakeImage("Scrollbar", canvas, {110, 0}, {20, 100})->gameObject();
    RectTransform* handle = MakeRect("Handle", bar, {}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    scrollbar = bar->AddComponent<Scrollbar>();
    scrollbar->handleRect = handle;
    // Value 1 is then the top, the same sense as the scroll view's normalized position.
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->content = content;
    scroll->verticalScrollbar = scrollbar;
    // One frame lays the view out and sets the scrollbar's size and value before a test body reads
    // them.
    Frame();
  }
  RectTransform* content = nullptr;
  Scrollbar* scrollbar = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(Scrolling, WheelAndDragStayWithinTheContent) {
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4) << "starts at the top";
  // The handle's share is the visible part of the content, 100 of 500.
  EXPECT_NEAR(scrollbar->size, 0.2f, 1e-4);
  InputInjector::PointerMove({400, 300});
  InputInjector::Scroll({0, 1});  // up, already at the top
  Frame();
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
  InputInjector::Scroll({0, -1});
  Frame();
  EXPECT_NEAR(content->anchoredPosition.y, 30, 1e-3) << "one wheel step down";
  // 30 of the 400 units are used up, so the value is 1 - 30 / 400 = 0.925.
  EXPECT_NEAR(scrollbar->value, 0.925f, 1e-4);

  InputInjector::Touch(1, Touch::Phase::Began, {400, 300});
  Frame();
  InputInjector::Touch(1, Touch::Phase::Moved, {400, 320});  // drag begins here
  Frame();
  InputInjector::Touch(1, Touch::Phase::Moved, {400, 400});
  Frame();
  // The move that starts the drag does not shift the content. Counting from there, the finger goes
  // from y 320 to 400, and 30 + 80 = 110.
  EXPECT_NEAR(content->anchoredPosition.y, 110, 1e-3);
  InputInjector::Touch(1, Touch::Phase::Moved, {400, 900});
  Frame();
  // The finger moved another 500, which would give 610 without the limit.
  EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3) << "stops at the bottom";
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4);
  InputInjector::Touch(1, Touch::Phase::Ended, {400, 900});
  Frame();

  // The finger was lifted first, so no drag competes with the scrollbar. No frame follows, so the
  // content has to move within the call.
  scrollbar->SetValue(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3) << "the scrollbar drives the content";
}

}  // namespace
}  // namespace dj::test
