// ZVK_Customizer_WheelManager: swaps every wheel model for a set from the changeable-wheels
// list, keeping a hidden copy of the vehicle's own wheel to restore it.
#pragma once

#include "customization/core/ZVK_Customizer.h"

namespace dj {

class ZVK_Customizer_WheelManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_WheelManager, ZVK_Customizer_Part)
 public:
  int wheelIndex = -1;

  /// A hidden copy of the first active wheel's model under this manager (made once).
  SceneObject* DefaultWheelObj();
  void Initialize();
  /// Hides each wheel model's children and puts a copy of `wheel` in their place (mirrored
  /// on the right-hand side); with applyRadius the wheel colliders take its size.
  void ChangeWheels(SceneObject* wheel, bool applyRadius);
  void UpdateWheel(int index);
  void UpdateWheelWithoutSave(int index);
  void Restore();

 private:
  bool Fit(int index);
  Ref<SceneObject> defaultWheelObj;
};

}  // namespace dj
