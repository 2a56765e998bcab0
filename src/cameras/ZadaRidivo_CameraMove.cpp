// ZadaRidivo_CameraMove: mouse look, axis flight, climb keys and the on/off key.
#include "cameras/ZadaRidivo_CameraMove.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/core/math/Quaternion.h"
#include "platform/input/Input.h"

namespace dj {

// Flies a camera from mouse and keyboard input, polled once per frame. Start only sets up the
// cursor; Update accumulates yaw and pitch in degrees, rebuilds the local rotation from them, and
// then moves along the freshly turned axes.
DJ_REGISTER(ZadaRidivo_CameraMove) {
  t.Field("cameraSensitivity", &ZadaRidivo_CameraMove::cameraSensitivity);
  t.Field("climbSpeed", &ZadaRidivo_CameraMove::climbSpeed);
  t.Field("normalMoveSpeed", &ZadaRidivo_CameraMove::normalMoveSpeed);
  t.Field("slowMoveFactor", &ZadaRidivo_CameraMove::slowMoveFactor);
  t.Field("fastMoveFactor", &ZadaRidivo_CameraMove::fastMoveFactor);
  t.Field("showCursor", &ZadaRidivo_CameraMove::showCursor);
  t.State("rotationX", &ZadaRidivo_CameraMove::rotationX);
  t.State("rotationY", &ZadaRidivo_CameraMove::rotationY);
  t.State("isActive", &ZadaRidivo_CameraMove::isActive);
}

void ZadaRidivo_CameraMove::Start() {
  Screen::SetCursorLock(showCursor ? Screen::CursorLock::None : Screen::CursorLock::Locked);
  Screen::SetCursorVisible(showCursor);
}

void ZadaRidivo_CameraMove::Update() {
  // Tested before the early return, so the same key can switch the camera back on.
  if (Input::GetKeyDown(KeyCode::F)) isActive = !isActive;
  if (!isActive) return;
  const float dt = Time::deltaTime();
  // With sensitivity 90, an axis value of 0.5 and a 0.02 s frame, the turn is 0.9 degrees. Yaw
  // grows without limit; pitch stops at straight up or down.
  rotationX += Input::GetAxis("Mouse X") * cameraSensitivity * dt;
  rotationY = std::clamp(rotationY + Input::GetAxis("Mouse Y") * cameraSensitivity * dt, -90.0f, 90.0f);
  Transform& self = transform();
  // Pitch acts first and yaw then turns the result about the vertical, which keeps the horizon
  // level. Using the left axis makes positive rotationY look up.
  self.SetLocalRotation(Quaternion::AngleAxis(rotationX, Vector3::up()) *
                        Quaternion::AngleAxis(rotationY, Vector3::left()));

  float speed = normalMoveSpeed;
  // Shift wins when both are held: by default 30 m/s with Shift, 2.5 with Ctrl alone.
  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) speed *= fastMoveFactor;
  else if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) speed *= slowMoveFactor;
  self.SetPosition(self.position() + self.forward() * (speed * Input::GetAxis("Vertical") * dt));
  self.SetPosition(self.position() + self.right() * (speed * Input::GetAxis("Horizontal") * dt));
  // Climbing follows the camera's own up axis, so it drifts sideways when pitched, and ignores the
  // Shift and Ctrl factors.
  if (Input::GetKey(KeyCode::Q)) self.SetPosition(self.position() + self.up() * (climbSpeed * dt));
  if (Input::GetKey(KeyCode::E)) self.SetPosition(self.position() - self.up() * (climbSpeed * dt));
}

}  // namespace dj
