// ZVK_UI_Joystick: drag offset from the background's centre into a 2D stick value.
#include "vehicle/controls/ZVK_UI_Joystick.h"

#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace dj {

DJ_REGISTER(ZVK_UI_Joystick) {
  using J = ZVK_UI_Joystick;
  t.Field("backgroundSprite", &J::backgroundSprite);
  t.Field("handleSprite", &J::handleSprite);
  t.Field("_refCam", &J::_refCam);
  t.State("inputVector", &J::inputVector);
  t.State("joystickPosition", &J::joystickPosition);
}

void ZVK_UI_Joystick::MeasureBackground() {
  RectTransform* bg = backgroundSprite.get();
  if (!bg) return;
  const Camera* cam = _refCam.get();
  joystickPosition = RectTransformUtility::WorldToScreenPoint(cam, bg->transform().position());
  radiusCanvas_ = bg->rect().width * 0.5f;
  // The same half width on screen (canvas scaling included).
  Vector3 corners[4];
  bg->GetWorldCorners(corners);
  const Vector2 left = RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
  const Vector2 right = RectTransformUtility::WorldToScreenPoint(cam, corners[3]);
  radiusScreen_ = Vector2::Distance(left, right) * 0.5f;
}

void ZVK_UI_Joystick::Start() { MeasureBackground(); }

void ZVK_UI_Joystick::Centre() {
  inputVector = Vector2::zero();
  if (RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition(Vector2::zero());
}

void ZVK_UI_Joystick::OnEnable() { Centre(); }
void ZVK_UI_Joystick::OnDisable() { Centre(); }

// The layout may have moved or scaled the stick since the start; measure at each touch.
void ZVK_UI_Joystick::OnPointerDown(PointerEventData&) { MeasureBackground(); }
void ZVK_UI_Joystick::OnPointerUp(PointerEventData&) { Centre(); }
void ZVK_UI_Joystick::OnEndDrag(PointerEventData&) { Centre(); }
// The stick follows the finger from the first pixel.
void ZVK_UI_Joystick::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void ZVK_UI_Joystick::OnDrag(PointerEventData& data) {
  if (!backgroundSprite) return;
  const Vector2 d = data.position - joystickPosition;
  const float r = radiusScreen_;
  const float m = d.magnitude();
  if (r <= 0 || m > r) {
    inputVector = m <= 0.00001f ? Vector2::zero() : d / m;
  } else {
    inputVector = d / r;
  }
  if (RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition(inputVector * radiusCanvas_);
}

}  // namespace dj
