// Drawing the draw list into a Canvas2D: order, colours with group alpha, clipping.
#include "UIFixture.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/draw/UIDrawer.h"

namespace dj::test {
namespace {

class UIDrawing : public UIFixture {};

TEST_F(UIDrawing, ImagesDrawInHierarchyOrderWithGroupAlpha) {
  SceneObject* canvas = MakeCanvas();
  Image* back = MakeImage("Back", canvas, {}, {200, 100});
  back->color = Color(1, 0, 0, 1);
  Image* front = MakeImage("Front", canvas, {50, 0}, {20, 20});
  front->color = Color(0, 0, 1, 1);
  front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage("Invisible", canvas, {}, {10, 10})->color = Color(0, 1, 0, 0);

  Canvas2D c;
  c.Begin(800, 600);
  UIDrawer::DrawElements(ui.Refresh(), c);
  ASSERT_EQ(c.vertices().size(), 8u) << "two quads; a fully transparent image draws nothing";
  const auto& v = c.vertices();
  EXPECT_EQ(v[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(v[4].color, Color32(0, 0, 255, 128));
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 4; ++i) {
    minX = std::min(minX, v[i].position.x);
    maxX = std::max(maxX, v[i].position.x);
  }
  EXPECT_FLOAT_EQ(minX, 300);
  EXPECT_FLOAT_EQ(maxX, 500);
}

TEST_F(UIDrawing, MaskedChildrenDrawClipped) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* view = MakeRect("View", canvas, {}, {100, 100});
  view->gameObject()->AddComponent<RectMask2D>();
  MakeImage("Item", view->gameObject(), {}, {300, 300});
  Canvas2D c;
  c.Begin(800, 600);
  UIDrawer::DrawElements(ui.Refresh(), c);
  ASSERT_FALSE(c.batches().empty());
  EXPECT_TRUE(c.batches().back().clipped);
  EXPECT_EQ(c.batches().back().clip, Rect(350, 250, 100, 100));
}

}  // namespace
}  // namespace dj::test
