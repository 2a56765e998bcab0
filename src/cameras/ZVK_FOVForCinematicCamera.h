// ZVK_FOVForCinematicCamera: hands an animated field of view to the cinematic rig it sits
// under (animate FOV on this object; the rig's targetFOV follows every frame).
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_CinematicCamera;

class ZVK_FOVForCinematicCamera : public ZVK_Core {
  DJ_TYPE(ZVK_FOVForCinematicCamera, ZVK_Core)
 public:
  float FOV = 30;  ///< degrees
  Ref<ZVK_CinematicCamera> cinematicCamera;  ///< found among the parents at creation

  void Awake() override;
  void Update() override;
};

}  // namespace dj
