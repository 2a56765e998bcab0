// ZVK_CarControllerV4 upside-down reset: a vehicle left on its side or roof at walking
// pace is put back on its wheels, 3 m up and level with its heading kept.
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

void ZVK_CarControllerV4::CheckUpsideDown() {
  if (!Settings()->autoReset) return;
  Rigidbody* body = Rigid();
  if (!body || body->isKinematic || speed >= 5) return;
  const Vector3 euler = transform().eulerAngles();
  if (!(euler.z > 60 && euler.z < 300)) return;
  // Not cleared when a condition fails: separate spells on the side add up.
  resetTime += Time::deltaTime();
  if (resetTime > 3) {
    body->SetPose(transform().position() + Vector3{0, 3, 0}, Quaternion::Euler(0, euler.y, 0));
    resetTime = 0;
  }
}

}  // namespace dj
