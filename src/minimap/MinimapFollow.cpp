/*
 * Moves each camera to its target's position plus a world-space offset once per frame, and leaves
 * it where it is while there is no target.
 */
#include "minimap/MinimapFollow.h"

#include "platform/core/Reflect.h"
#include "platform/core/math/Quaternion.h"

namespace dj {

DJ_REGISTER(MinimapFollow) {
  t.Field("target", &MinimapFollow::target);
  t.Field("offset", &MinimapFollow::offset);
  t.Method("SetTarget", &MinimapFollow::SetTarget);
}

DJ_REGISTER(MinimapController) {
  t.Field("offset", &MinimapController::offset);
  t.Method("SetTarget", &MinimapController::SetTarget);
}

void MinimapFollow::LateUpdate() {
  if (SceneObject* t = target.get()) transform().SetPosition(t->transform().position() + offset);
}

void MinimapController::LateUpdate() {
  SceneObject* t = target_.get();
  if (!t) return;
  transform().SetPosition(t->transform().position() + offset);
  // Pitch 90 looks straight down; only the target's yaw is taken, so its tilt never tips the map.
  transform().SetRotation(Quaternion::Euler({90, t->transform().eulerAngles().y, 0}));
}

}  // namespace dj
