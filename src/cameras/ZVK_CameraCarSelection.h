// ZVK_CameraCarSelection: the orbiting camera of a vehicle-selection screen. It circles
// the shown vehicle by itself; a drag turns it by hand (pitch kept in yMinLimit..yMaxLimit)
// and the self turn comes back about a second after the last drag.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/ui/EventHandlers.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_CameraCarSelection : public ZVK_Core, public IDragHandler {
  DJ_TYPE(ZVK_CameraCarSelection, ZVK_Core)
 public:
  Ref<SceneObject> target;  ///< orbited object; none: the camera stays put
  float distance = 10;      ///< m from the target
  float xSpeed = 250;       ///< self turn: xSpeed × 0.5 degrees per second; drag: × 0.02 degrees per pixel
  float ySpeed = 120;       ///< drag: × 0.02 degrees of pitch per pixel
  float yMinLimit = -20;    ///< degrees
  float yMaxLimit = 80;     ///< degrees

  // State.
  float x = 0;              ///< yaw, degrees
  float y = 0;              ///< pitch, degrees
  bool selfTurn = true;
  float selfTurnTime = 0;   ///< s since the last drag (counts to 1)

  /// A drag of `delta` pixels this frame (x right, y up).
  void Drag(Vector2 delta);
  void OnDrag(PointerEventData& data) override { Drag(data.delta); }

  /// Wraps once into −360..360, then clamps to min..max.
  static float ClampAngle(float angle, float min, float max);

 public:  // lifecycle
  void Start() override;
  void LateUpdate() override;

 private:
  void Place();
};

}  // namespace dj
