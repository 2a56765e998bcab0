// ZVK_FixedCamera: the roadside rig of the chase camera's fixed mode (one per scene). It
// stays put, drifts a little with the vehicle, looks at a point ahead of it, zooms by
// distance, and jumps to a new roadside spot ahead once the vehicle is too far away.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_FixedCamera : public ZVK_Core {
  DJ_TYPE(ZVK_FixedCamera, ZVK_Core)
 public:
  float maxDistance = 50;   ///< m
  float minimumFOV = 20;    ///< degrees
  float maximumFOV = 60;    ///< degrees
  bool canTrackNow = false; ///< set by the chase camera while it sits on this rig

  float distance = 0;       ///< state: m from the rig to the vehicle
  Vector3 targetPosition;   ///< state: where the rig looks

  /// The scene's fixed rig (the enabled one, else the first found); null when none.
  static ZVK_FixedCamera* Instance();

  /// Picks a new spot: a ray from 3 m above the vehicle, ahead within ±15 degrees of its
  /// heading; on a wall the rig goes there (0.5..2.5 m up), else 0.9 × maxDistance ahead.
  /// Then it looks at the vehicle and moves 5 m towards it.
  void ChangePosition();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  static inline Ref<ZVK_FixedCamera> instance_;
};

}  // namespace dj
