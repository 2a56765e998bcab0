// ZVK_CameraTarget: what the chase camera follows: the player's vehicle and the derived
// values the rig reads from it (speed, local velocity, hood and wheel mount points).
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

class ZVK_CarControllerV4;
class ZVK_HoodCamera;
class ZVK_WheelCamera;

struct ZVK_CameraTarget {
  DJ_RECORD(ZVK_CameraTarget)
  Ref<ZVK_CarControllerV4> playerVehicle;

  /// The vehicle's speed in km/h; 0 without a vehicle.
  float Speed() const;
  /// The rigid-body velocity (m/s) in the vehicle's local frame; zero without a vehicle
  /// or without a body.
  Vector3 Velocity() const;
  /// The first hood mount point below the vehicle (cached); null without a vehicle.
  ZVK_HoodCamera* HoodCamera();
  /// The first wheel mount point below the vehicle (cached); null without a vehicle.
  ZVK_WheelCamera* WheelCamera();

 private:
  Ref<ZVK_CarControllerV4> cachedFor_;
  Ref<ZVK_HoodCamera> hoodCamera_;
  Ref<ZVK_WheelCamera> wheelCamera_;
  void CheckCache();
};

}  // namespace dj
