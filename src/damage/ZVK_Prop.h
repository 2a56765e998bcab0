// ZVK_Prop: loose scenery (cones, barrels, boxes) that sleeps until hit and is removed
// some seconds after a hard hit.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_Prop : public ZVK_Core {
  DJ_TYPE(ZVK_Prop, ZVK_Core)
 public:
  /// Seconds from a hit of at least 100 N·s until the prop is destroyed; 0 or less: never.
  float destroyAfterCollision = 3;

  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  bool doomed_ = false;
};

}  // namespace dj
