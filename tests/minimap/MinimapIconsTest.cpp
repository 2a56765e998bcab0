// Icon placement: the camera's view on the image pinned to the limit circle, the map turning
// with the player, the finish indicator, and the all-in-one system.
#include "MinimapFixture.h"
#include "minimap/MinimapSystem.h"
#include "minimap/MinimapUIController.h"

namespace dj::test {
namespace {

// Checks how world positions become icon positions on a map image, first by calling the controller
// directly and then by running frames. IconsTest wires one controller to the shared camera and to
// a single 200-unit rect, and its tests reuse the same icon for a plain place or for the finish.
// The last test starts from the bare fixture instead, because it builds a MinimapSystem that finds
// its own player.
class IconsTest : public MinimapFixture {
 protected:
  void SetUp() override {
    image = Rect("Image", canvas, {200, 200});
    // One rect serves as both image and root, so a turn applied to either can be read from the
    // image.
    root = image;
    controller = canvas->AddComponent<MinimapUIController>();
    controller->minimapImage = image;
    controller->minimapRoot = image;
    controller->minimapCamera = camera;
    icon = Rect("Icon", image->gameObject(), {32, 24});
  }
  RectTransform* image = nullptr;
  RectTransform* root = nullptr;
  RectTransform* icon = nullptr;
  MinimapUIController* controller = nullptr;
};

// The last case separates the circle from the image edge: 45 m south is 90 units, still inside the
// half image of 100 but past the radius of 80, so it is pulled back to 80. The diagonal case keeps
// its direction, with 80 / √2 ≈ 56.6 on each axis.
TEST_F(IconsTest, PlacesInsideTheViewAndPinsOutsideToTheLimitCircle) {
  // Limit radius for a 200-unit image and a 32 × 24 icon: 100 − 16 − 4 = 80.
  struct Case {
    const char* name;
    Vector3 world;
    float x, y;
  } cases[] = {
      {"straight below the camera", {0, 0, 0}, 0, 0},
      {"10 m east", {10, 0, 0}, 20, 0},         // 0.6 of the view: 20 right of centre
      {"20 m north, 10 m west", {-10, 0, 20}, -20, 40},
      {"far east", {1000, 0, 0}, 80, 0},
      {"far north-west", {-1000, 0, 1000}, -80 / std::sqrt(2.0f), 80 / std::sqrt(2.0f)},
      {"just outside the circle", {0, 0, -45}, 0, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->UpdateIconPosition(*icon, c.world);
    ExpectXY(icon->transform().localPosition(), c.x, c.y);
  }
}

TEST_F(IconsTest, MapTurnsWithThePlayerAndItsIconStaysUpright) {
  SceneObject* player = Place("Player", {0, 0, 0});
  player->transform().SetEulerAngles({0, 30, 0});
  RectTransform* playerIcon = Rect("Player Icon", image->gameObject(), {20, 20});
  controller->playerIcon = playerIcon;
  controller->finishPoint = Place("Finish", {1000, 0, 0});
  controller->finishIcon = icon;
  RectTransform* shopIcon = Rect("Shop Icon", image->gameObject(), {24, 24});
  RectTransform* unused = Rect("Unused", image->gameObject(), {24, 24});
  // An arbitrary place that no calculation here yields, so any write to this icon would show.
  unused->transform().SetLocalPosition({7, 7, 0});
  controller->otherPoints.push_back({"Shop", Place("Shop", {10, 0, 0}), shopIcon});
  controller->otherPoints.push_back({"Empty place", nullptr, unused});

  Frames();  // no player yet: nothing moves
  EXPECT_NEAR(image->transform().localEulerAngles().z, 0, 1e-3f);
  controller->SetPlayer(player);
  Frames();
  // The player's yaw of 30° appears as the same angle about the image's z axis.
  EXPECT_NEAR(image->transform().localEulerAngles().z, 30, 1e-3f);
  // Compares the world rotation: the icon is a child of the turned image, so it has to cancel the
  // parent's 30° to stay upright.
  EXPECT_NEAR(Quaternion::Angle(playerIcon->transform().rotation(), Quaternion::identity()), 0, 1e-3f);
  // Icon positions are local to the image, so they read the same whatever the turn: the finish
  // 1000 m east sits on the limit of 80, and the shop 10 m east at 20.
  ExpectXY(icon->transform().localPosition(), 80, 0);
  ExpectXY(shopIcon->transform().localPosition(), 20, 0);
  ExpectXY(unused->transform().localPosition(), 7, 7);  // entry without a place is skipped
}

TEST_F(IconsTest, FinishIndicatorCentresAFinishBehindTheCamera) {
  // A level camera looking north from the ground.
  SceneObject* eye = Place("Eye", {0, 1, 0});
  auto* view = eye->AddComponent<Camera>();
  view->fieldOfView = 60;
  auto* indicator = canvas->AddComponent<MinimapFinishIndicator>();
  indicator->player = Place("Player", {0, 0, 0});
  SceneObject* finish = Place("Finish", {0, 1, -50});
  indicator->finishPoint = finish;
  indicator->finishIcon = icon;
  indicator->minimapImage = image;
  indicator->minimapCamera = view;
  // Starts away from the centre, so that (0, 0) can only come from the indicator having moved the
  // icon.
  icon->transform().SetLocalPosition({33, 33, 0});
  Frames();
  ExpectXY(icon->transform().localPosition(), 0, 0);

  // Far ahead and to the right: in front, clamped to image width / 2 − 20 = 80.
  finish->transform().SetPosition({400, 1, 100});
  Frames();
  const Vector3 p = icon->transform().localPosition();
  // Checks the distance from the centre and the side instead of exact coordinates.
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 80, 0.1f);
  EXPECT_GT(p.x, 0);
}

TEST_F(MinimapFixture, SystemFindsThePlayerByTagAndPlacesIconsByDistance) {
  RectTransform* rect = Rect("Rect", canvas, {200, 200});
  auto* system = canvas->AddComponent<MinimapSystem>();
  system->minimapCamera = camera;
  system->minimapRect = rect;
  system->iconShop = Rect("Shop Icon", rect->gameObject(), {20, 20});
  system->iconPlayer = Rect("Player Icon", rect->gameObject(), {20, 20});
  system->iconPetrol = Rect("Petrol Icon", rect->gameObject(), {20, 20});
  system->targetShop = Place("Shop", {110, 0, 55});  // 10 m east, 5 m north of the player
  system->cameraHeight = 40;

  Frames(3);  // nobody tagged "Player" yet
  EXPECT_EQ(system->player(), nullptr);
  // The camera keeps its starting height of 50, so cameraHeight has no effect until a player is
  // found.
  EXPECT_EQ(camera->transform().position(), Vector3(0, 50, 0));

  SceneObject* player = Place("Car", {100, 2, 50});
  player->SetTag("Player");
  player->transform().SetEulerAngles({0, 45, 0});
  Frames(3);
  ASSERT_EQ(system->player(), player);
  int found = 0;
  // Counts matching lines over three frames; a message repeated on each frame would give more than
  // one.
  for (const auto& l : log.lines()) found += l.message == "✅ Player found by MinimapSystem.";
  EXPECT_EQ(found, 1);
  // The offset from the player is (10, 5) m at 2 units a metre, which gives (20, 10). The player's
  // 45° heading does not turn it.
  EXPECT_EQ(system->iconShop->anchoredPosition, Vector2(20, 10));
  EXPECT_EQ(system->iconPlayer->anchoredPosition, Vector2(0, 0));
  EXPECT_EQ(system->iconPetrol->anchoredPosition, Vector2(0, 0));  // no petrol place: untouched
  // Height is added to the player's own: 2 + 40 = 42.
  EXPECT_EQ(camera->transform().position(), Vector3(100, 42, 50));
  EXPECT_NEAR(camera->transform().eulerAngles().x, 90, 1e-2f);
  EXPECT_NEAR(camera->transform().forward().y, -1, 1e-4f);

  system->rotateWithPlayer = true;
  Frames();
  // For a camera looking straight down, its up vector is the top of the map. A dot product of 1
  // with the player's forward means the heading points up.
  EXPECT_NEAR(Vector3::Dot(camera->transform().up(), player->transform().forward()), 1, 1e-3f);
}

}  // namespace
}  // namespace dj::test
