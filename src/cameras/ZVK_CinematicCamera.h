// ZVK_CinematicCamera: the cinematic rig of the chase camera (one per scene). It swings
// round to face the player's vehicle from 10 m ahead; its "Pivot" child carries the rig
// and may be animated. targetFOV is the field of view the chase camera uses there.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_CinematicCamera : public ZVK_Core {
  DJ_TYPE(ZVK_CinematicCamera, ZVK_Core)
 public:
  Ref<SceneObject> pivot;  ///< made before the first frame when empty
  float targetFOV = 60;    ///< degrees

  /// The scene's cinematic rig (the enabled one, else the first found); null when none.
  static ZVK_CinematicCamera* Instance();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  static inline Ref<ZVK_CinematicCamera> instance_;
};

}  // namespace dj
