// The two minimap templates as a level uses them: the interface placed into a 200 × 200
// slot at the top left of the HUD canvas, the camera in the world, a finish, a petrol
// station and no shop. Wiring, the picture, the places and both views are checked.
#include "MinimapFixture.h"
#include "flow/FinishTrigger.h"
#include "minimap/MinimapFollow.h"
#include "minimap/MinimapImage.h"
#include "minimap/MinimapToggle.h"
#include "minimap/MinimapUIController.h"
#include "platform/core/Asset.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RawImage.h"

namespace dj::test {
namespace {

class TemplatesTest : public MinimapFixture {
 protected:
  void SetUp() override {
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    InstallSceneFiles(engine);
    canvas->GetComponent<Canvas>()->sortingOrder = 0;
    slot = Rect("MinimapSlot", canvas, {200, 200}, {110, -110});
    slot->SetAnchors({0, 1}, {0, 1});
    SceneObject* finish = Place("Finish", {0, 0, 300});
    finish->AddComponent<BoxCollider>()->isTrigger = true;
    finish->AddComponent<FinishTrigger>();
    Place("Petrol Station", {40, 0, 0});
    car = Place("Car", {5, 0, 5});
    car->SetTag("Player");
  }
  RectTransform* slot = nullptr;
  SceneObject* car = nullptr;
};

TEST_F(TemplatesTest, LevelPlacementWiresCameraPictureAndPlaces) {
  SceneObject* ui = Templates::Get("UI/Minimap");
  SceneObject* world = Templates::Get("World/Minimap Camera");
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(world, nullptr);
  SceneObject* minimap = engine.Instantiate(*ui, &slot->transform());
  SceneObject* cam = engine.Instantiate(*world);
  ASSERT_NE(minimap, nullptr);
  ASSERT_NE(cam, nullptr);
  // What the level spawner does with the player's vehicle.
  auto* controller = minimap->GetComponent<MinimapUIController>();
  auto* follow = cam->GetComponent<MinimapFollow>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(follow, nullptr);
  controller->SetPlayer(car);
  follow->target = car;
  Frames(2);

  auto* view = minimap->transform().Find("Mask/Map/View")->gameObject()->GetComponent<RawImage>();
  auto* camera = cam->GetComponent<Camera>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(camera->targetTexture.get(), nullptr);
  EXPECT_EQ(view->texture.get(), camera->targetTexture.get());
  EXPECT_EQ(controller->minimapCamera.get(), camera);
  EXPECT_EQ(cam->transform().position(), Vector3(5, 50, 5));

  EXPECT_EQ(controller->finishPoint.get(), scene().FindByPath("Finish"));
  ASSERT_EQ(controller->otherPoints.size(), 2u);
  EXPECT_EQ(controller->otherPoints[0].worldTarget.get(), scene().FindByPath("Petrol Station"));
  EXPECT_TRUE(controller->otherPoints[0].iconUI->gameObject()->activeSelf());
  EXPECT_FALSE(controller->otherPoints[1].iconUI->gameObject()->activeSelf());  // no shop here
  // The finish is far north (5 m west of north seen from the car): on the limit circle, up.
  const Vector3 f = controller->finishIcon->transform().localPosition();
  EXPECT_NEAR(f.x, -5.0f / 295 * f.y, 0.5f);
  EXPECT_GT(f.y, 60);

  // Corner view: exactly the slot. Large view: 600 × 600 on the canvas centre.
  auto* root = minimap->GetComponent<RectTransform>();
  EXPECT_EQ(root->rect().width, 200);
  Vector3 a = root->worldCenter(), b = slot->worldCenter();
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
  minimap->GetComponent<MinimapToggle>()->ToggleMap();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(root->rect().width, 600);
  a = root->worldCenter();
  const Vector3 centre = canvas->GetComponent<RectTransform>()->worldCenter();
  EXPECT_NEAR(a.x, centre.x, 0.5f);
  EXPECT_NEAR(a.y, centre.y, 0.5f);

  std::string errors;
  for (const auto& l : log.lines())
    if (l.level != Log::Level::Info) errors += l.tag + ": " + l.message + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace dj::test
