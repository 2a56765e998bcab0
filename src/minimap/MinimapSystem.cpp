/*
 * Drives a top-down camera and four icons from the player's position each frame. Update first
 * makes sure it has a player, then moves the camera, then calls PlaceIcon for each icon. The icons
 * are computed from world positions alone and do not depend on the camera, so they work without
 * one.
 */
#include "minimap/MinimapSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace dj {

DJ_REGISTER(MinimapSystem) {
  using M = MinimapSystem;
  t.Field("minimapCamera", &M::minimapCamera);
  t.Field("cameraHeight", &M::cameraHeight);
  t.Field("rotateWithPlayer", &M::rotateWithPlayer);
  t.Field("minimapRect", &M::minimapRect);
  t.Field("iconPlayer", &M::iconPlayer);
  t.Field("iconFinish", &M::iconFinish);
  t.Field("iconPetrol", &M::iconPetrol);
  t.Field("iconShop", &M::iconShop);
  t.Field("targetFinish", &M::targetFinish);
  t.Field("targetPetrol", &M::targetPetrol);
  t.Field("targetShop", &M::targetShop);
  t.Field("mapScale", &M::mapScale);
}

void MinimapSystem::PlaceIcon(RectTransform* icon, const SceneObject* place) const {
  // A place the scene left empty leaves its icon where it is.
  if (!icon || !place || !player_ || !minimapRect) return;
  // World x becomes map x and world z becomes map y; height is ignored. With a mapScale of 2, a
  // place 30 to the right and 10 behind lands at (60, -20).
  const Vector3 d = place->transform().position() - player_->transform().position();
  icon->SetAnchoredPosition({mapScale * d.x, mapScale * d.z});
}

void MinimapSystem::Update() {
  // The search repeats each frame until a tagged object turns up, so the player may be spawned
  // late.
  if (!player_) {
    SceneObject* found = Engine::Get().FindWithTag("Player");
    if (!found) return;
    player_ = found;
    Log::Info("Minimap", "✅ Player found by MinimapSystem.");
  }
  SceneObject* p = player_.get();
  if (Camera* camera = minimapCamera.get()) {
    camera->transform().SetPosition(p->transform().position() + Vector3{0, cameraHeight, 0});
    const float yaw = rotateWithPlayer ? p->transform().eulerAngles().y : 0;
    // A pitch of 90 looks straight down, and a yaw of 0 keeps the view fixed while the player
    // turns.
    camera->transform().SetRotation(Quaternion::Euler({90, yaw, 0}));
  }
  // The player is its own place here, so the offset is zero and the icon sits at its anchor.
  PlaceIcon(iconPlayer.get(), p);
  PlaceIcon(iconFinish.get(), targetFinish.get());
  PlaceIcon(iconPetrol.get(), targetPetrol.get());
  PlaceIcon(iconShop.get(), targetShop.get());
}

}  // namespace dj
