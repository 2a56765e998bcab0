// ZVK_Damage: the vehicle's damage record, held by the controller and driven by it (the
// repair and damage updates each frame, the clean-up at destruction). Until mesh
// deformation lands it keeps only the repair request; its updates do nothing.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class ZVK_CarControllerV4;

struct ZVK_Damage {
  DJ_RECORD(ZVK_Damage)
  Ref<ZVK_CarControllerV4> carController;  ///< owning vehicle
  bool repairNow = false;                  ///< a repair is requested and under way
  bool repaired = true;

  /// Animates a requested repair (nothing to repair yet).
  void UpdateRepair() {
    if (repairNow) {
      repairNow = false;
      repaired = true;
    }
  }
  /// Animates dents towards their targets (none yet).
  void UpdateDamage() {}
  /// Drops all damage data when the vehicle is destroyed.
  void Cleanup() { carController = nullptr; }
};

}  // namespace dj
