// ZVK_CameraCarSelection: self turn, drag turn and the placement on the orbit.
#include "cameras/ZVK_CameraCarSelection.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Quaternion.h"

namespace dj {

// LateUpdate advances the yaw x while selfTurn holds, clamps the pitch y and lets Place derive the
// whole pose from those two angles. Start seeds them from the pose the camera has in the scene.
// Drag changes the same angles, places the camera at once and restarts the pause that LateUpdate
// counts down through selfTurnTime.
DJ_REGISTER(ZVK_CameraCarSelection) {
  t.Field("target", &ZVK_CameraCarSelection::target);
  t.Field("distance", &ZVK_CameraCarSelection::distance);
  t.Field("xSpeed", &ZVK_CameraCarSelection::xSpeed);
  t.Field("ySpeed", &ZVK_CameraCarSelection::ySpeed);
  t.Field("yMinLimit", &ZVK_CameraCarSelection::yMinLimit);
  t.Field("yMaxLimit", &ZVK_CameraCarSelection::yMaxLimit);
  t.State("x", &ZVK_CameraCarSelection::x);
  t.State("y", &ZVK_CameraCarSelection::y);
  t.State("selfTurn", &ZVK_CameraCarSelection::selfTurn);
  t.State("selfTurnTime", &ZVK_CameraCarSelection::selfTurnTime);
}

float ZVK_CameraCarSelection::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void ZVK_CameraCarSelection::Start() {
  const Vector3 e = transform().eulerAngles();
  x = e.y;
  // Euler angles read 0..360; a camera looking slightly up has pitch 350, which is −10.
  y = e.x > 180 ? e.x - 360 : e.x;
}

void ZVK_CameraCarSelection::Place() {
  const Quaternion rotation = Quaternion::Euler(y, x, 0);
  // Stepping back along the rotated z axis keeps the target centred: with x = 0, y = 0 and
  // distance 10 the camera sits at z −10, looking along +z.
  const Vector3 position = target->transform().position() + rotation * Vector3{0, 0, -distance};
  transform().SetPositionAndRotation(position, rotation);
}

void ZVK_CameraCarSelection::LateUpdate() {
  if (!target) return;
  const float dt = Time::deltaTime();
  if (selfTurn) x += xSpeed * 0.5f * dt;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  Place();
  // Counted after placing, so the turn resumes one frame later: with dt 0.25 the fourth frame sets
  // selfTurn and the fifth moves x.
  if (selfTurnTime <= 1) selfTurnTime += dt;
  if (selfTurnTime >= 1) selfTurn = true;
}

void ZVK_CameraCarSelection::Drag(Vector2 delta) {
  if (!target) return;
  x += delta.x * xSpeed * 0.02f;
  // Dragging up lowers the pitch: 10 pixels at ySpeed 120 take 24 degrees off.
  y = ClampAngle(y - delta.y * ySpeed * 0.02f, yMinLimit, yMaxLimit);
  Place();
  selfTurn = false;
  selfTurnTime = 0;
}

}  // namespace dj
