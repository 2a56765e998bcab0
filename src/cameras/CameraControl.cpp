// CameraControl: eased follow with a mouse-steered offset.
#include "cameras/CameraControl.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace dj {

// Start builds the offset from height and distance; each step then eases the camera towards target
// plus offset and turns the offset for the next step.
DJ_REGISTER(CameraControl) {
  t.Field("target", &CameraControl::target);
  t.Field("smoothness", &CameraControl::smoothness);
  t.Field("rotationSpeed", &CameraControl::rotationSpeed);
  t.Field("distance", &CameraControl::distance);
  t.Field("height", &CameraControl::height);
}

void CameraControl::Start() {
  offset_ = {0, height, -distance};
  Screen::SetCursorLock(Screen::CursorLock::Locked);
  Screen::SetCursorVisible(false);
}

void CameraControl::FixedUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  // The clamp keeps a long step from overshooting: smoothness 5 and a delta of 0.02 s give a share
  // of 0.1.
  const float share = std::clamp(smoothness * Time::deltaTime(), 0.0f, 1.0f);
  Transform& self = transform();
  const Vector3 centre = t->transform().position();
  self.SetPosition(Vector3::Lerp(self.position(), centre + offset_, share));
  self.LookAt(centre);
  // Turning about the up axis keeps height and distance unchanged.
  offset_ = Quaternion::AngleAxis(Input::GetAxis("Mouse X") * rotationSpeed, Vector3::up()) * offset_;
}

}  // namespace dj
