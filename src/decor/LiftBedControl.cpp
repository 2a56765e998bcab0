// LiftBedControl: the bed's local rotation from the tilt.
#include "decor/LiftBedControl.h"

#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"

namespace dj {

// Turns the tilt amount into an angle each frame and writes it as the bed's entire local rotation,
// replacing any y or z turn.
DJ_REGISTER(LiftBedControl) {
  t.Field("liftBed", &LiftBedControl::liftBed);
  t.Field("minAngle", &LiftBedControl::minAngle);
  t.Field("maxAngle", &LiftBedControl::maxAngle);
  t.Field("tilt", &LiftBedControl::tilt);
}

void LiftBedControl::Update() {
  SceneObject* bed = liftBed.get();
  if (!bed) return;
  // Works with either limit the larger: tilt 0.5 between 0 and -75 gives -37.5.
  const float angle = minAngle + (maxAngle - minAngle) * Mathf::Clamp01(tilt);
  bed->transform().SetLocalRotation(Quaternion::Euler(angle, 0, 0));
}

}  // namespace dj
