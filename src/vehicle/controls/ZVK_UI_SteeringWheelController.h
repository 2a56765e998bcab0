// ZVK_UI_SteeringWheelController: the on-screen steering wheel. Turning a finger (or the
// mouse) around the wheel's centre rotates it up to ±steeringWheelMaximumsteerAngle
// degrees; released, it returns to the centre. `input` is the rotation over the lock,
// −1..1, rounded to hundredths. Runs only in the steering-wheel layout.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class CanvasGroup;
class Image;
class PointerEventData;
class RectTransform;

class ZVK_UI_SteeringWheelController : public ZVK_Core {
  DJ_TYPE(ZVK_UI_SteeringWheelController, ZVK_Core)
 public:
  /// The object carrying the wheel; shown only in the steering-wheel layout. Put this
  /// component on a parent of it (a hidden wheel object must not stop the component).
  Ref<SceneObject> steeringWheelGameObject;
  Ref<Image> steeringWheelTexture;
  /// −1..1
  float input = 0;
  /// Degrees, positive clockwise (to the right).
  float steeringWheelAngle = 0;
  float steeringWheelMaximumsteerAngle = 270;
  float steeringWheelResetPosSpeed = 20;
  /// Screen pixels from the centre below which dragging does not turn the wheel.
  float steeringWheelCenterDeadZoneRadius = 5;
  Ref<RectTransform> steeringWheelRect;
  Ref<CanvasGroup> steeringWheelCanvasGroup;
  float steeringWheelTempAngle = 0, steeringWheelNewAngle = 0;
  bool steeringWheelPressed = false;
  Vector2 steeringWheelCenter, steeringWheelTouchPos;

  bool IsPressed() const { return steeringWheelPressed; }

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Pointer handlers (registered on the wheel image's event trigger).
  void OnPress(PointerEventData& data);
  void OnDragWheel(PointerEventData& data);
  void OnEndDragWheel(PointerEventData& data);

 private:
  void SteeringWheelControlling();
  Vector2 ScreenCenter() const;
};

}  // namespace dj
