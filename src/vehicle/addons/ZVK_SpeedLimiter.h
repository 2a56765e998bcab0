// ZVK_SpeedLimiter: a trigger zone that slows any vehicle driving through it by raising its
// body's drag with its speed (speed × 0.02: drag 2 at 100 km/h), and gives back the drag it
// recorded from the first vehicle when a vehicle leaves.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_SpeedLimiter : public ZVK_Core {
  DJ_TYPE(ZVK_SpeedLimiter, ZVK_Core)
 public:
  float defaultDrag = -1;  ///< 1/s, the drag given back on exit; -1 until the first vehicle stays

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace dj
