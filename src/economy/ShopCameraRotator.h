// ShopCameraRotator: orbits its camera round the shop's stand. Dragging the primary
// pointer (the left mouse button, or the first finger when no button is held and
// `followTouches` is on) turns the
// view; after `autoRotateDelay` seconds without a drag the camera drifts round by itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class ShopCameraRotator : public Component {
  DJ_TYPE(ShopCameraRotator, Component)
 public:
  Ref<SceneObject> target;       ///< required: the point orbited
  float autoRotateSpeed = 10;    ///< degrees per second of scaled time while idle
  float dragSpeed = 2;           ///< degrees per pixel per second of scaled time
  float autoRotateDelay = 3;     ///< s of game time after a drag before the idle orbit
  bool isDragging = false;       ///< primary pointer held
  float lastDragTime = 0;        ///< game time of the last drag step
  Vector3 lastMousePosition;     ///< pointer position at the last step (pixels)
  /// A finger counts as the pointer when no mouse button is held. Off in the shop, whose
  /// ShopManager turns the preview itself under a finger.
  bool followTouches = true;

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
