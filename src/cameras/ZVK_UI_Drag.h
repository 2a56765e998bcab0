// ZVK_UI_Drag: a full-screen UI area of the driving canvas; every pointer drag over it
// orbits the scene manager's active chase camera. The end of a drag does nothing.
#pragma once

#include "platform/ui/EventHandlers.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_UI_Drag : public ZVK_Core, public IDragHandler, public IEndDragHandler {
  DJ_TYPE(ZVK_UI_Drag, ZVK_Core)
 public:
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override {}
};

}  // namespace dj
