// ZVK_UI_Joystick: the on-screen joystick. Dragging a finger (or the mouse) from the
// background's centre gives a 2D value with components −1..1 (full deflection at the
// background's half width) and moves the handle; releasing centres it.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/EventHandlers.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Camera;
class RectTransform;

class ZVK_UI_Joystick : public ZVK_Core,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  DJ_TYPE(ZVK_UI_Joystick, ZVK_Core)
 public:
  Ref<RectTransform> backgroundSprite;
  Ref<RectTransform> handleSprite;
  /// −1..1 per axis.
  Vector2 inputVector;
  /// Screen position (px) of the background's centre.
  Vector2 joystickPosition;
  /// Camera of the canvas for screen conversion; null for an overlay canvas.
  Ref<Camera> _refCam;

  float InputHorizontal() const { return inputVector.x; }
  float InputVertical() const { return inputVector.y; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  void Centre();
  void MeasureBackground();
  /// Half width of the background in screen pixels and in canvas units.
  float radiusScreen_ = 0, radiusCanvas_ = 0;
};

}  // namespace dj
