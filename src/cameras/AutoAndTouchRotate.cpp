// AutoAndTouchRotate: swipe turn, then the steady spin.
#include "cameras/AutoAndTouchRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"

namespace dj {

// Each frame applies a swipe turn and then a time-scaled spin to the same transform about the same
// axis, so the two angles add up.
DJ_REGISTER(AutoAndTouchRotate) {
  t.Field("autoRotationSpeed", &AutoAndTouchRotate::autoRotationSpeed);
  t.Field("touchRotationSpeed", &AutoAndTouchRotate::touchRotationSpeed);
  t.Field("rotationAxis", &AutoAndTouchRotate::rotationAxis);
}

void AutoAndTouchRotate::Update() {
  Transform& self = transform();
  if (Input::touchCount() == 1) {
    const Touch touch = Input::GetTouch(0);
    // The delta is already one frame's movement, so frame time stays out: 50 pixels at 0.2 turn by
    // -10 degrees.
    if (touch.phase == Touch::Phase::Moved)
      self.Rotate(rotationAxis, -touch.deltaPosition.x * touchRotationSpeed, Transform::Space::World);
  }
  self.Rotate(rotationAxis, autoRotationSpeed * Time::deltaTime(), Transform::Space::World);
}

}  // namespace dj
