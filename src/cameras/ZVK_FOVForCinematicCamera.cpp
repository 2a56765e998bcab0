// ZVK_FOVForCinematicCamera: copies an animated field of view into the cinematic rig.
#include "cameras/ZVK_FOVForCinematicCamera.h"

#include "cameras/ZVK_CinematicCamera.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_FOVForCinematicCamera) {
  t.Field("FOV", &ZVK_FOVForCinematicCamera::FOV);
  t.State("cinematicCamera", &ZVK_FOVForCinematicCamera::cinematicCamera);
}

void ZVK_FOVForCinematicCamera::Awake() {
  if (!cinematicCamera) cinematicCamera = GetComponentInParent<ZVK_CinematicCamera>(true);
}

void ZVK_FOVForCinematicCamera::Update() {
  if (ZVK_CinematicCamera* rig = cinematicCamera.get()) rig->targetFOV = FOV;
}

}  // namespace dj
