// ZVK_UI_DashboardNOS: the dashboard's nitrous button. Held, it presses the "NOS" input
// action as the F key does (so the vehicle's own nitrous rules apply); it is dimmed while
// the active vehicle has no nitrous. The on-screen mobile layouts carry their own.
#pragma once

#include "platform/ui/EventHandlers.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_UI_DashboardNOS : public ZVK_Core, public IPointerDownHandler, public IPointerUpHandler {
  DJ_TYPE(ZVK_UI_DashboardNOS, ZVK_Core)
 public:
  bool pressing = false;  // state

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Release();
};

}  // namespace dj
