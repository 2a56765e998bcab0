// Rect maths: anchors, pivots, sizes, canvas scaling, screen-to-local, world-to-screen
// with a camera, reconciliation with the Transform, and layout groups.
#include <cmath>

#include "UIFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransformUtility.h"

namespace dj::test {
namespace {

// gtest builds a new fixture for each test, so a test starts with an empty scene on an 800 × 600
// screen and makes its own canvas.
class RectLayout : public UIFixture {};

// Compares the axes separately, so a failure shows which one is off. The default tolerance absorbs
// float rounding in pixels; tests that go through a projection or a fractional scale pass a looser
// one.
void ExpectNear(Vector2 a, Vector2 b, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST_F(RectLayout, AnchorsPivotsAndSizesOnAnOverlayCanvas) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect rect;                    // local, relative to the pivot
    Vector2 worldMin, worldMax;   // screen pixels
  };
  // In "stretched" the anchors span the full 800 × 600, and the negative size delta shrinks that
  // to 780 × 560. With the pivot in the middle the local rect starts at -390, -280, and on screen
  // it runs from 10 to 790 across. In "top bar" only x is stretched, so the height is the plain
  // 60, hanging down from the pivot at y 600 to 540.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {350, 275}, {450, 325}},
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {10, 20}, {110, 70}},
      {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {-50, -50, 50, 50}, {740, 540}, {790, 590}},
      {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-390, -280, 780, 560}, {10, 20}, {790, 580}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 60}, {-400, -60, 800, 60}, {0, 540}, {800, 600}},
      {"pivot top-left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {0, -100, 100, 100}, {400, 200}, {500, 300}},
  };
  SceneObject* canvas = MakeCanvas();
  Canvas::ForceUpdateCanvases();
  for (const Case& c : cases) {
    // The rect starts with zero position and size and gets its values from the setters. The
    // corners are read with no further canvas update, so the setters have to take effect at once.
    RectTransform* rt = MakeRect(c.name, canvas, {}, {});
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.position);
    EXPECT_EQ(rt->rect(), c.rect) << c.name;
    Vector3 w[4];
    // The corners run from bottom-left through top-left to top-right, so 0 and 2 are the minimum
    // and maximum of an unrotated rect. On an overlay canvas world units are screen pixels.
    rt->GetWorldCorners(w);
    ExpectNear(Vector2(w[0]), c.worldMin, std::string(c.name) + " min");
    ExpectNear(Vector2(w[2]), c.worldMax, std::string(c.name) + " max");
  }
}

// Scale and rotation are set on the Transform, not on the rect, and must show up both in the world
// corners and in the inverse mapping from screen to local.
TEST_F(RectLayout, ChildScaleAndRotationComeFromTheTransform) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {100, 0}, {200, 100});
  panel->transform().SetLocalScale({2, 2, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  Canvas::ForceUpdateCanvases();
  Vector3 w[4];
  panel->GetWorldCorners(w);
  // Turned a quarter counter-clockwise about its centre (500, 300) and doubled.
  ExpectNear(Vector2(w[0]), {600, 100}, "bottom-left");
  // The unscaled offset (100, 50) doubles to (200, 100), and a quarter turn makes it (-100, 200).
  // Added to the centre (500, 300) that gives (400, 500).
  ExpectNear(Vector2(w[2]), {400, 500}, "top-right");
  Vector2 local;
  // No camera is passed because the canvas is an overlay. The point lies (0, 50) from the centre;
  // undoing the turn gives (50, 0) and undoing the scale gives (25, 0).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {500, 350}, nullptr, local));
  ExpectNear(local, {25, 0}, "50 px up on screen is 25 units along the rect's x");
  // The turned rect covers x 400 to 600 and y 100 to 500. Without the turn it would cover x 300 to
  // 700 and y 200 to 400, so both answers here would flip if the rotation were ignored.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {500, 480}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {620, 300})) << "beyond its rotated height";
}

TEST_F(RectLayout, ScalerMatchesReferenceResolution) {
  // The expected scale follows from two ratios, screen width over 800 and screen height over 600.
  // At 1600 × 600 these are 2 and 1: match 0 takes the width's, match 1 the height's, and 0.5
  // gives their geometric mean, about 1.414. Expand takes the smaller ratio and Shrink the larger.
  struct Case {
    int w, h;
    CanvasScaler::ScreenMatchMode mode;
    float match, scale;
  };
  using M = CanvasScaler::ScreenMatchMode;
  const Case cases[] = {
      {1600, 1200, M::MatchWidthOrHeight, 0, 2},       {1600, 600, M::MatchWidthOrHeight, 0, 2},
      {1600, 600, M::MatchWidthOrHeight, 1, 1},        {1600, 600, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {1600, 600, M::Expand, 0, 1},                    {1600, 600, M::Shrink, 0, 2},
      {400, 300, M::MatchWidthOrHeight, 0, 0.5f},
  };
  SceneObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  RectTransform* corner = MakeRect("Corner", canvas, {}, {100, 100});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  // One canvas and scaler serve all the cases, so each pass also checks that a changed screen size
  // or mode replaces the scale of the case before.
  for (const Case& c : cases) {
    // The screen size is global state. It needs no restoring here, since the fixture's constructor
    // sets 800 × 600 again for the next test.
    Screen::SetSize(c.w, c.h);
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    Canvas::ForceUpdateCanvases();
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor, c.scale, 1e-4) << c.w << "x" << c.h;
    Rect r = canvas->GetComponent<RectTransform>()->rect();
    // The canvas measures itself in units, not pixels: a 1600 pixel screen at scale 2 is 800 units
    // wide.
    EXPECT_NEAR(r.width, c.w / c.scale, 1e-2);
    Vector3 w[4];
    corner->GetWorldCorners(w);
    ExpectNear(Vector2(w[2]), {float(c.w), float(c.h)}, "the corner stays in the corner", 1e-2f);
    // Corners 1 and 2 are the ends of the top edge, so their distance is the width in pixels: 100
    // units at scale 0.5 are 50 pixels.
    EXPECT_NEAR(w[2].x - w[1].x, 100 * c.scale, 1e-2) << "scaled size";
  }
}

TEST_F(RectLayout, ResizeEventReflowsAnchoredChildren) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* corner = MakeRect("Corner", canvas, {-10, -10}, {40, 40});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  // Lays everything out at 800 × 600 first, so that the later check shows a reflow and not a first
  // layout.
  Frame();
  // The resize is injected as an input event, so it is the following frame that must bring it to
  // the screen size and on to the layout.
  InputInjector::Resize(1024, 768);
  Frame();
  EXPECT_EQ(Screen::width(), 1024);
  Vector3 w[4];
  corner->GetWorldCorners(w);
  // The rect hangs 10 pixels in from the corner on both axes, hence 1024 - 10 and 768 - 10.
  ExpectNear(Vector2(w[2]), {1014, 758}, "top-right after resize");
}

// Position can be changed in three ways: through the Transform, through the rect's setter, or by
// writing the field. The test takes them in turn and checks when the other side catches up.
TEST_F(RectLayout, TransformMovesAndAnchoredPositionStayInStep) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Brake", canvas, {}, {80, 80});
  // With anchors and pivot at the bottom-left of a canvas that fills the screen, anchored position
  // and world position are the same numbers, so they can be compared directly.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  Canvas::ForceUpdateCanvases();
  rt->transform().SetPosition({120, 60, 0});  // code moves the object (as mobile controls do)
  Frame();
  ExpectNear(rt->anchoredPosition, {120, 60}, "field follows the Transform");
  rt->SetAnchoredPosition({5, 7});
  ExpectNear(Vector2(rt->transform().position()), {5, 7}, "Transform follows the setter at once");
  rt->anchoredPosition = {30, 40};  // direct field write: applied by the next pass
  Frame();
  ExpectNear(Vector2(rt->transform().position()), {30, 40}, "field write after a pass");
}

TEST_F(RectLayout, RectAddedToAPlacedObjectKeepsItsPlace) {
  SceneObject* canvas = MakeCanvas();
  Canvas::ForceUpdateCanvases();
  SceneObject* o = engine.activeScene().CreateObject("Marker", &canvas->transform());
  // The position has to be set before the RectTransform is added, because the component takes its
  // anchored position from the Transform at that moment. The canvas centre is at (400, 300), so
  // the object belongs at (450, 280) and must still be there after a layout pass.
  o->transform().SetLocalPosition({50, -20, 0});
  auto* rt = o->AddComponent<RectTransform>();
  ExpectNear(rt->anchoredPosition, {50, -20}, "adopted from the Transform");
  Frame();
  ExpectNear(Vector2(o->transform().position()), {450, 280}, "not moved");
}

TEST_F(RectLayout, WorldToScreenThroughACamera) {
  SceneObject* camObject = engine.activeScene().CreateObject("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<Camera>();
  SceneObject* canvasObject = MakeCanvas();
  auto* canvas = canvasObject->GetComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  // The camera stands at z -10 looking along positive z, so the canvas plane is placed five units
  // in front of it and sized to fill the view. World units are then no longer pixels, and corners
  // must be projected before they can be compared with screen positions.
  canvas->planeDistance = 5;
  RectTransform* corner = MakeRect("Corner", canvasObject, {}, {100, 100});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  Canvas::ForceUpdateCanvases();
  ExpectNear(RectTransformUtility::WorldToScreenPoint(cam, canvasObject->transform().position()), {400, 300}, "centre", 0.05f);
  Vector3 w[4];
  corner->GetWorldCorners(w);
  ExpectNear(canvas->WorldToScreen(w[2]), {800, 600}, "corner on the plane maps to the screen corner", 0.05f);
  ExpectNear(canvas->WorldToScreen(w[0]), {700, 500}, "100 canvas units are 100 pixels", 0.05f);
  // A 3D point ahead of the camera, as a marker over a vehicle would use.
  Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
  ExpectNear(RectTransformUtility::WorldToScreenPoint(cam, {0, 0, 10}), {s.x, s.y}, "same as the camera");
  // The view matrix is applied first and the projection second, so the product must keep this
  // order. This overload knows no camera and has to be told the screen size. The point lies off
  // the axis on purpose: one straight ahead lands in the centre whatever the field of view.
  Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  ExpectNear(RectTransformUtility::WorldToScreenPoint(vp, {800, 600}, {1, 1, 10}), Vector2(cam->WorldToScreenPoint({1, 1, 10})),
             "matrix form agrees", 0.05f);
}

TEST_F(RectLayout, GridPlacesCreatedButtonsInCreationOrder) {
  SceneObject* canvas = MakeCanvas();
  // The 330 units less 5 of padding on either side leave 320, which is exactly three cells of 100
  // and two gaps of 10. A narrower grid or wider padding would drop to two columns and break the
  // expected positions.
  RectTransform* grid = MakeRect("Levels", canvas, {}, {330, 400});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->padding = {5, 5, 5, 5};
  // A level-button template, copied seven times like the level list does.
  Button* templ = MakeButton("LevelButton", canvas, {}, {10, 10});
  // The template sits under the canvas and not under the grid, so it takes up no cell, and child
  // indices 0 to 6 are the copies.
  templ->gameObject()->SetActive(false);
  for (int i = 0; i < 7; ++i) {
    SceneObject* b = engine.Instantiate(*templ->gameObject(), &grid->transform());
    b->SetName("Level" + std::to_string(i + 1));
    // A copy takes over the template's inactive state and must be switched on to be laid out.
    b->SetActive(true);
  }
  Frame();
  // Grid left edge 235, top 500; 3 columns of 110 px, rows of 60 px.
  for (int i = 0; i < 7; ++i) {
    auto* rt = grid->transform().GetChild(i)->gameObject()->GetComponent<RectTransform>();
    Vector3 w[4];
    rt->GetWorldCorners(w);
    int col = i % 3, row = i / 3;
    // For i = 4 the column is 1 and the row is 1, so the top-left corner is expected at (350,
    // 435).
    ExpectNear(Vector2(w[1]), {240.0f + 110 * col, 495.0f - 60 * row}, "Level" + std::to_string(i + 1) + " top-left");
    ExpectNear(Vector2(w[2]) - Vector2(w[0]), {100, 50}, "cell size");
  }
}

TEST_F(RectLayout, VerticalListGrowsWithItsContent) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* list = MakeRect("List", canvas, {}, {200, 10});
  // With the pivot on the top edge the list's top stays at y 300 while its height changes, so it
  // grows downwards.
  list->SetPivot({0.5f, 1});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  v->padding = {0, 0, 10, 10};
  v->childForceExpandHeight = false;
  auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) {
    RectTransform* item = MakeRect(("Item" + std::to_string(i)).c_str(), list->gameObject(), {}, {50, 50});
    // The preferred height of 30 has to win over the 50 from the item's own size, both in the
    // group's placement and in the height the fitter adds up.
    item->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 30;
  }
  // Runs a second layout pass before the checks, so they see the settled result of fitter and
  // group together.
  Frames(2);
  EXPECT_NEAR(list->rect().height, 10 + 30 * 3 + 4 * 2 + 10, 1e-3);
  for (int i = 0; i < 3; ++i) {
    auto* rt = list->transform().GetChild(i)->gameObject()->GetComponent<RectTransform>();
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // Item 1 starts one row of 30 and one gap of 4 below the first, at 300 - 10 - 34 = 256.
    EXPECT_NEAR(w[1].y, 300 - 10 - 34 * i, 1e-3) << "item " << i << " top";
    EXPECT_NEAR(w[2].x - w[1].x, 200, 1e-3) << "width forced to the list's";
  }
}

}  // namespace
}  // namespace dj::test
