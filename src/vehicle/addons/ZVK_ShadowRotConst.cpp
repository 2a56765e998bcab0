// ZVK_ShadowRotConst: the shadow's rotation from the vehicle's heading.
#include "vehicle/addons/ZVK_ShadowRotConst.h"

#include "platform/core/Reflect.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

DJ_REGISTER(ZVK_ShadowRotConst) {}

void ZVK_ShadowRotConst::Update() {
  ZVK_CarControllerV4* v = CarController();
  if (!v) return;
  transform().SetRotation(Quaternion::Euler(90, v->transform().eulerAngles().y, 0));
}

}  // namespace dj
