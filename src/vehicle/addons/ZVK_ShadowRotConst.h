// ZVK_ShadowRotConst: keeps a vehicle's blob shadow flat under it: each frame its rotation
// is Euler (90, the vehicle's yaw, 0), whatever the body's roll and pitch.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_ShadowRotConst : public ZVK_Core {
  DJ_TYPE(ZVK_ShadowRotConst, ZVK_Core)
 public:
  void Update() override;
};

}  // namespace dj
