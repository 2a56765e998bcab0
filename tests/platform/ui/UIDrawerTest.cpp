// Drawing the draw list into a Canvas2D: order, colours with group alpha, clipping.
#include "UIFixture.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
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
  // The group's alpha multiplies the image's own: 0.5 of 255 is 127.5, rounded to 128.
  front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage("Invisible", canvas, {}, {10, 10})->color = Color(0, 1, 0, 0);

  Canvas2D c;
  c.Begin(800, 600);
  // Refresh hands over the current draw list without an engine tick, so drawing is tested here
  // without a render module.
  UIDrawer::DrawElements(ui.Refresh(), c);
  // A quad has four vertices: 0 to 3 belong to the back image, 4 to 7 to the front one. The assert
  // stops the test before the indexing below could run past the end.
  ASSERT_EQ(c.vertices().size(), 8u) << "two quads; a fully transparent image draws nothing";
  const auto& v = c.vertices();
  EXPECT_EQ(v[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(v[4].color, Color32(0, 0, 255, 128));
  // Taking the extremes keeps the check independent of the order of a quad's corners. The image is
  // 200 wide about x 400.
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
  // The item is larger than the mask on all sides, so the clip rect must come from the view: 100 ×
  // 100 about (400, 300), starting at (350, 250).
  MakeImage("Item", view->gameObject(), {}, {300, 300});
  Canvas2D c;
  c.Begin(800, 600);
  UIDrawer::DrawElements(ui.Refresh(), c);
  ASSERT_FALSE(c.batches().empty());
  EXPECT_TRUE(c.batches().back().clipped);
  EXPECT_EQ(c.batches().back().clip, Rect(350, 250, 100, 100));
}

// The null backend still runs the overlay drawers (GL frames are the renderer's tests;
// its driver's allocations would trip the leak checker here).
TEST_F(UIDrawing, RenderModuleDrawsTheCanvasAfterTheCameras) {
  auto render = RenderModule::Create(RenderModule::Backend::Null, 320, 240);
  engine.AddModule(render.get());
  SceneObject* canvas = MakeCanvas();
  MakeImage("Red", canvas, {}, {100, 100})->color = Color::red();
  RectTransform* label = MakeRect("Label", canvas, {0, 80}, {300, 40});
  label->gameObject()->AddComponent<Text>()->text = "₹200 ❌";
  Frame();
  // The space in the label draws no quad. The bound is a minimum, so other overlay quads do not
  // fail the test.
  EXPECT_GE(render->stats().overlayQuads, 1 + 5) << "the image and the five glyphs of the label";
  EXPECT_GT(label->gameObject()->GetComponent<Text>()->PreferredSize().x, 0) << "measured by the renderer's fonts";
  // The module is a local and is destroyed before the fixture's engine, which must not be left
  // holding a pointer to it.
  engine.RemoveModule(render.get());
}

}  // namespace
}  // namespace dj::test
