// ShopCameraRotator: drag orbit and idle orbit about world up.
#include "economy/ShopCameraRotator.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"

namespace dj {

DJ_REGISTER(ShopCameraRotator) {
  t.Field("target", &ShopCameraRotator::target);
  t.Field("autoRotateSpeed", &ShopCameraRotator::autoRotateSpeed);
  t.Field("dragSpeed", &ShopCameraRotator::dragSpeed);
  t.Field("autoRotateDelay", &ShopCameraRotator::autoRotateDelay);
  t.Field("followTouches", &ShopCameraRotator::followTouches);
  t.State("isDragging", &ShopCameraRotator::isDragging);
  t.State("lastDragTime", &ShopCameraRotator::lastDragTime);
  t.State("lastMousePosition", &ShopCameraRotator::lastMousePosition);
}

namespace {

// The primary pointer: the left mouse button, else the first finger on the screen.
struct Pointer {
  bool down = false, pressed = false, released = false;
  Vector2 position;
};

Pointer ReadPointer(bool touches) {
  Pointer p;
  if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) {
    p.down = Input::GetMouseButton(0);
    p.pressed = Input::GetMouseButtonDown(0);
    p.released = Input::GetMouseButtonUp(0);
    p.position = Input::mousePosition();
    return p;
  }
  if (touches && Input::touchCount() > 0) {
    const Touch& t = Input::touches()[0];
    p.pressed = t.phase == Touch::Phase::Began;
    p.released = t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    p.down = !p.released;
    p.position = t.position;
  }
  return p;
}

}  // namespace

void ShopCameraRotator::Update() {
  if (!target) return;
  Pointer pointer = ReadPointer(followTouches);
  Vector3 at{pointer.position.x, pointer.position.y, 0};
  if (pointer.pressed) {
    isDragging = true;
    lastMousePosition = at;
  }
  if (isDragging && pointer.down) {
    float degrees = dragSpeed * -(at.x - lastMousePosition.x) * Time::deltaTime();
    transform().RotateAround(target->transform().position(), Vector3::up(), degrees);
    lastMousePosition = at;
    lastDragTime = Time::time();
  }
  if (pointer.released || (isDragging && !pointer.down)) isDragging = false;
  if (!isDragging && Time::time() > lastDragTime + autoRotateDelay)
    transform().RotateAround(target->transform().position(), Vector3::up(), autoRotateSpeed * Time::deltaTime());
}

}  // namespace dj
