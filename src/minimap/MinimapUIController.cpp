/*
 * Places map icons by projecting world positions through the minimap camera, in two independent
 * components. MinimapUIController waits for SetPlayer, then each frame turns the map, straightens
 * the player's icon and sends each place through UpdateIconPosition. MinimapFinishIndicator
 * handles a single icon, goes by way of screen pixels and uses its own margin. Both hold icons
 * that would leave the map at its rim, in the direction of their place.
 */
#include "minimap/MinimapUIController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/core/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(MinimapUIController, IconTarget, "MinimapUIController.IconTarget") {
  using I = MinimapUIController::IconTarget;
  t.Field("label", &I::label);
  t.Field("worldTarget", &I::worldTarget);
  t.Field("iconUI", &I::iconUI);
}

DJ_REGISTER(MinimapUIController) {
  using M = MinimapUIController;
  t.Field("minimapRoot", &M::minimapRoot);
  t.Field("minimapImage", &M::minimapImage);
  t.Field("playerIcon", &M::playerIcon);
  t.Field("minimapCamera", &M::minimapCamera);
  t.Field("finishPoint", &M::finishPoint);
  t.Field("finishIcon", &M::finishIcon);
  t.Field("otherPoints", &M::otherPoints);
  t.Method("SetPlayer", &M::SetPlayer);
}

DJ_REGISTER(MinimapFinishIndicator) {
  using M = MinimapFinishIndicator;
  t.Field("player", &M::player);
  t.Field("finishPoint", &M::finishPoint);
  t.Field("finishIcon", &M::finishIcon);
  t.Field("minimapImage", &M::minimapImage);
  t.Field("minimapCamera", &M::minimapCamera);
}

void MinimapUIController::UpdateIconPosition(RectTransform& icon, Vector3 worldPosition) const {
  const Camera* camera = minimapCamera.get();
  const RectTransform* image = minimapImage.get();
  if (!camera || !image) return;
  const Vector3 v = camera->WorldToViewportPoint(worldPosition);
  const Rect r = image->rect();
  const float w = r.width, h = r.height;
  // Viewport coordinates run from 0 to 1 across the picture, so half the size is taken off to
  // measure from the centre: on a 200 by 200 image, (0.75, 0.5) becomes (50, 0).
  Vector2 p{v.x * w - w / 2, v.y * h - h / 2};
  const Rect ir = icon.rect();
  // The margin uses the icon's larger side so that it stays inside at any angle: a 200 wide image
  // and a 20 wide icon give 100 - 10 - 4 = 86. A point at (140, 0) is then pulled in to (86, 0).
  const float limit = w / 2 - std::max(ir.width, ir.height) / 2 - 4;
  const float len = p.magnitude();
  if (len > limit) p = (len > 0.00001f ? p / len : Vector2{0, 0}) * limit;
  icon.transform().SetLocalPosition({p.x, p.y, 0});
}

void MinimapUIController::Update() {
  SceneObject* player = player_.get();
  if (!player || !minimapCamera || !minimapImage) return;
  const float heading = player->transform().eulerAngles().y;
  if (RectTransform* root = minimapRoot.get()) root->transform().SetLocalRotation(Quaternion::Euler({0, 0, heading}));
  // This sets the world rotation and must follow the turn of the root, which would otherwise carry
  // an icon below it round again.
  if (RectTransform* icon = playerIcon.get()) icon->transform().SetRotation(Quaternion::identity());
  if (SceneObject* finish = finishPoint.get(); finish && finishIcon)
    UpdateIconPosition(*finishIcon.get(), finish->transform().position());
  for (const IconTarget& t : otherPoints)
    if (SceneObject* place = t.worldTarget.get(); place && t.iconUI)
      UpdateIconPosition(*t.iconUI.get(), place->transform().position());
}

void MinimapFinishIndicator::Start() {
  // A player set in the scene wins. Otherwise the active vehicle is read once, here, and a later
  // change of vehicle is not followed.
  if (player) return;
  if (ZVK_SceneManager* manager = ZVK_SceneManager::Existing())
    if (ZVK_CarControllerV4* vehicle = manager->activePlayerVehicle.get()) player = vehicle->gameObject();
}

void MinimapFinishIndicator::Update() {
  if (!player || !finishPoint || !finishIcon || !minimapCamera || !minimapImage) return;
  RectTransform& icon = *finishIcon.get();
  const Vector3 v = minimapCamera->WorldToViewportPoint(finishPoint->transform().position());
  // A negative depth means the place is behind the camera, where the projected x and y give no
  // usable direction, so the icon goes to the centre.
  if (v.z < 0) {
    icon.transform().SetLocalPosition({0, 0, 0});
    return;
  }
  const Vector2 screen{v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height())};
  Vector2 q;
  // If the conversion fails, the icon keeps its last position.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*minimapImage.get(), screen, nullptr, q)) return;
  const float limit = minimapImage->rect().width / 2 - 20;
  // Comparing squares saves a root while the icon is inside. For a 200 wide image the limit is 80,
  // so (90, 120), of length 150, becomes (48, 64).
  if (q.sqrMagnitude() > limit * limit) q = q.normalized() * limit;
  icon.transform().SetLocalPosition({q.x, q.y, 0});
}

}  // namespace dj
