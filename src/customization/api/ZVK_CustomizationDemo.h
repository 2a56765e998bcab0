// ZVK_CustomizationDemo: moves a vehicle to the showroom spot and swaps the chase camera
// for the showroom camera (and back). ZVK_CustomizationTrigger starts it when a vehicle
// drives into its volume.
#pragma once

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_ShowroomCamera;

class ZVK_CustomizationDemo : public ZVK_Core {
  DJ_TYPE(ZVK_CustomizationDemo, ZVK_Core)
 public:
  Ref<ZVK_ShowroomCamera> showroomCamera;
  Ref<Component> ZVKCamera;   ///< the chase camera (its object is switched)
  Ref<Component> ZVKCanvas;   ///< the dashboard display
  Ref<SceneObject> location;  ///< the showroom spot

  /// The scene's demo (searched once and cached), or null.
  static ZVK_CustomizationDemo* Instance();
  void EnableCustomization(ZVK_CarControllerV4* vehicle);
  void DisableCustomization();
  ZVK_CarControllerV4* vehicle() const;

 private:
  void SetDisplay(bool customization);
  Ref<ZVK_CarControllerV4> vehicle_;
};

class ZVK_CustomizationTrigger : public ZVK_Core {
  DJ_TYPE(ZVK_CustomizationTrigger, ZVK_Core)
 public:
  Ref<SceneObject> trigger;  ///< the visible trigger object

  void OnTriggerEnter(Collider& other) override;
  void Update() override;

 private:
  Ref<ZVK_CarControllerV4> vehicle_;
};

}  // namespace dj
