// LevelFinishCameraZoom: real-time camera move and turn towards a focus object.
#include "flow/LevelFinishCameraZoom.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"

namespace dj {

DJ_REGISTER(LevelFinishCameraZoom) {
  t.Field("cameraTransform", &LevelFinishCameraZoom::cameraTransform);
  t.Field("focusTarget", &LevelFinishCameraZoom::focusTarget);
  t.Field("zoomDistance", &LevelFinishCameraZoom::zoomDistance);
  t.Field("duration", &LevelFinishCameraZoom::duration);
  t.Field("lookAtTarget", &LevelFinishCameraZoom::lookAtTarget);
  t.State("originalPos", &LevelFinishCameraZoom::originalPos);
  t.State("originalRot", &LevelFinishCameraZoom::originalRot);
  t.Method("StartZoom", &LevelFinishCameraZoom::StartZoom);
  t.Method("ResetCamera", &LevelFinishCameraZoom::ResetCamera);
}

void LevelFinishCameraZoom::StartZoom() {
  // Two zooms at once would pull the camera both ways; the newer one wins.
  StopSequence(zoom_);
  zoom_ = StartSequence(ZoomSequence());
}

Sequence LevelFinishCameraZoom::ZoomSequence() {
  if (!cameraTransform || !focusTarget) {
    Log::Warning("Flow", "Camera or FocusTarget missing.");
    co_return;
  }
  Transform& cam = cameraTransform->transform();
  originalPos = cam.position();
  originalRot = cam.rotation();
  hasSavedPose_ = true;
  const Vector3 goal = focusTarget->transform().position() - cam.forward() * zoomDistance;
  float t = 0;
  for (;;) {
    // The camera or the focus may go away mid-zoom (a scene change of its own).
    if (!cameraTransform || !focusTarget) co_return;
    Transform& c = cameraTransform->transform();
    // A zero duration finishes at once instead of dividing by zero.
    t = duration > 0 ? t + Time::unscaledDeltaTime() / duration : 1.0f;
    const float k = Mathf::Clamp01(t);
    c.SetPosition(Vector3::Lerp(originalPos, goal, k));
    if (lookAtTarget) {
      const Quaternion look = Quaternion::LookRotation(focusTarget->transform().position() - c.position(), Vector3::up());
      c.SetRotation(Quaternion::Slerp(originalRot, look, k));
    }
    co_await NextFrame{};
    if (t >= 1) co_return;
  }
}

void LevelFinishCameraZoom::ResetCamera() {
  if (!hasSavedPose_ || !cameraTransform) return;
  cameraTransform->transform().SetPositionAndRotation(originalPos, originalRot);
}

}  // namespace dj
