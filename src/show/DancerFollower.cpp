// DancerFollower: follow and face.
#include "show/DancerFollower.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"

namespace dj {

// Moves the dancer each frame towards a point fixed in the vehicle's frame, then turns it to the
// vehicle itself.
DJ_REGISTER(DancerFollower) {
  t.Field("targetVehicle", &DancerFollower::targetVehicle);
  t.Field("offset", &DancerFollower::offset);
  t.Field("followSpeed", &DancerFollower::followSpeed);
}

void DancerFollower::Update() {
  SceneObject* vehicle = targetVehicle.get();
  if (!vehicle) return;
  const Transform& v = vehicle->transform();
  const Vector3 target = v.position() + v.rotation() * offset;
  // At speed 3 a 0.02 s frame closes 6% of the gap; the clamp prevents overshoot.
  const float k = Mathf::Clamp01(Time::deltaTime() * followSpeed);
  Transform& self = transform();
  self.SetPosition(Vector3::Lerp(self.position(), target, k));
  // Within 0.00001 m there is no usable direction to face, so the rotation is kept.
  if ((v.position() - self.position()).sqrMagnitude() > 1e-10f) self.LookAt(v.position());
}

}  // namespace dj
