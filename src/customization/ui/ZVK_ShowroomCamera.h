// ZVK_ShowroomCamera: the customiser's orbit camera around the showroom vehicle; it turns
// by itself and by dragging (ZVK_UI_ShowroomCameraDrag forwards the screen's drags),
// pitch held within minY..maxY degrees, eased in unscaled time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventHandlers.h"

namespace dj {

class ZVK_ShowroomCamera : public Component {
  DJ_TYPE(ZVK_ShowroomCamera, Component)
 public:
  Ref<SceneObject> target;
  float distance = 8;     ///< m
  bool orbitingNow = true;
  float orbitSpeed = 5;   ///< degrees per second
  bool smooth = true;
  float minY = 5, maxY = 35;  ///< degrees of pitch
  float dragSpeed = 10;
  float orbitX = 0, orbitY = 0;  ///< degrees of yaw and pitch

  void OnDrag(PointerEventData& data);
  void SetDrag(bool state) { draggingNow_ = state; }
  void ToggleAutoRotation(bool state) { orbitingNow = state; }
  void LateUpdate() override;

 private:
  bool draggingNow_ = false;
};

class ZVK_UI_ShowroomCameraDrag : public Component, public IDragHandler, public IEndDragHandler {
  DJ_TYPE(ZVK_UI_ShowroomCameraDrag, Component)
 public:
  void Awake() override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  Ref<ZVK_ShowroomCamera> showroomCamera;
};

}  // namespace dj
