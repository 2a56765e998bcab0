// ZVKVehicleResetSimple: the reset button's target. Before its first frame it binds to
// the vehicle tagged "Player"; ResetVehicleNow() stops that vehicle where it is, sets it
// level with its heading kept and restarts its engine a tenth of a second later.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Rigidbody;
class ZVK_CarControllerV4;

class ZVKVehicleResetSimple : public Component {
  DJ_TYPE(ZVKVehicleResetSimple, Component)
 public:
  Ref<SceneObject> player;
  Ref<Rigidbody> rb;
  Ref<ZVK_CarControllerV4> carController;

  /// Called from a UI control of the scene.
  void ResetVehicleNow();

  void Start() override;

 private:
  Sequence ReEnable();
};

}  // namespace dj
