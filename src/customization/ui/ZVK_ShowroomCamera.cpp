// ZVK_ShowroomCamera: the orbit and its drag area.
#include "customization/ui/ZVK_ShowroomCamera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/PointerEventData.h"

namespace dj {

// Keeps a camera on an orbit round its target. Drags and the automatic turn only change the yaw
// and pitch numbers; LateUpdate then turns those into a pose, eased or direct. A separate drag
// component finds the camera and forwards pointer movement to it.
DJ_REGISTER(ZVK_ShowroomCamera) {
  using C = ZVK_ShowroomCamera;
  t.Field("target", &C::target);
  t.Field("distance", &C::distance);
  t.Field("orbitingNow", &C::orbitingNow);
  t.Field("orbitSpeed", &C::orbitSpeed);
  t.Field("smooth", &C::smooth);
  t.Field("minY", &C::minY);
  t.Field("maxY", &C::maxY);
  t.Field("dragSpeed", &C::dragSpeed);
  t.Field("orbitX", &C::orbitX);
  t.Field("orbitY", &C::orbitY);
  t.Method("SetDrag", &C::SetDrag);
  t.Method("ToggleAutoRotation", &C::ToggleAutoRotation);
}

DJ_REGISTER(ZVK_UI_ShowroomCameraDrag) {}

void ZVK_ShowroomCamera::OnDrag(PointerEventData& data) {
  // With the default dragSpeed of 10 the factor is 0.2, so a drag of 100 units turns the camera 20
  // degrees.
  orbitX += data.delta.x * dragSpeed * 0.02f;
  orbitY -= data.delta.y * dragSpeed * 0.02f;
}

void ZVK_ShowroomCamera::LateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  if (orbitingNow) orbitX += Time::deltaTime() * orbitSpeed;
  if (orbitY < -360) orbitY += 360;
  if (orbitY > 360) orbitY -= 360;
  // Drags and outside setters write orbitY freely, and the limit is applied here: with the
  // defaults, 50 becomes 35 and the initial 0 becomes 5.
  orbitY = std::clamp(orbitY, minY, maxY);
  const Quaternion rotation = Quaternion::Euler(orbitY, orbitX, 0);
  const Vector3 position = t->transform().position() + rotation * Vector3{0, 0, -distance};
  if (smooth) {
    // Unscaled time: the showroom keeps easing while the game is paused.
    const float step = 10 * Time::unscaledDeltaTime();
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), rotation, step));
    // A long frame of 0.2 s gives a step of 2; the cap stops the position from overshooting the
    // target.
    transform().SetPosition(Vector3::Lerp(transform().position(), position, std::min(step, 1.0f)));
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
}

void ZVK_UI_ShowroomCameraDrag::Awake() { showroomCamera = FindObjectOfType<ZVK_ShowroomCamera>(true); }

void ZVK_UI_ShowroomCameraDrag::OnDrag(PointerEventData& data) {
  // Looks again in case Awake found no camera.
  if (!showroomCamera) showroomCamera = FindObjectOfType<ZVK_ShowroomCamera>(true);
  if (ZVK_ShowroomCamera* c = showroomCamera.get()) c->OnDrag(data);
}

}  // namespace dj
