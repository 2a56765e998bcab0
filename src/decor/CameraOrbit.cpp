// CameraOrbit: angle, place and look.
#include "decor/CameraOrbit.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// Advances an angle each frame, sets the object on the matching point of a level circle around the
// target, then turns it towards the target's position.
DJ_REGISTER(CameraOrbit) {
  t.Field("target", &CameraOrbit::target);
  t.Field("distance", &CameraOrbit::distance);
  t.Field("orbitSpeed", &CameraOrbit::orbitSpeed);
  t.Field("orbitAxis", &CameraOrbit::orbitAxis);
  t.State("currentAngle", &CameraOrbit::currentAngle);
}

void CameraOrbit::Update() {
  SceneObject* t = target.get();
  if (!t) return;
  // Scaled by frame time, so the pace does not depend on frame rate: at speed 10, a 0.02 s frame
  // adds 0.2 rad.
  currentAngle += orbitSpeed * Time::deltaTime();
  const Vector3 centre = t->transform().position();
  Transform& self = transform();
  self.SetPosition({centre.x + distance * std::cos(currentAngle), self.position().y,
                    centre.z + distance * std::sin(currentAngle)});
  // Has to follow SetPosition, since the facing direction depends on the new place.
  self.LookAt(centre);
}

}  // namespace dj
