// ZVK_UI_SteeringWheelController: touch angle around the wheel's centre into a steering
// value, with a dead zone, a lock and a return to the centre.
#include "vehicle/controls/ZVK_UI_SteeringWheelController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Turns finger movement around the wheel image into a signed angle and a steering value. Awake
// hooks the press, drag and release handlers to the image's event trigger; they only record the
// touch position, the centre and the pressed flag with its starting angle. LateUpdate then derives
// `input` from the current angle and calls SteeringWheelControlling, which turns the wheel by the
// change in touch angle since the previous frame, or winds it back once released. The trigger
// holds callbacks into this object, so OnDestroy removes them.
DJ_REGISTER(ZVK_UI_SteeringWheelController) {
  using W = ZVK_UI_SteeringWheelController;
  t.Field("steeringWheelGameObject", &W::steeringWheelGameObject);
  t.Field("steeringWheelTexture", &W::steeringWheelTexture);
  t.Field("steeringWheelMaximumsteerAngle", &W::steeringWheelMaximumsteerAngle);
  t.Field("steeringWheelResetPosSpeed", &W::steeringWheelResetPosSpeed);
  t.Field("steeringWheelCenterDeadZoneRadius", &W::steeringWheelCenterDeadZoneRadius);
  t.State("input", &W::input);
  t.State("steeringWheelAngle", &W::steeringWheelAngle);
  t.State("steeringWheelPressed", &W::steeringWheelPressed);
  t.State("steeringWheelCenter", &W::steeringWheelCenter);
  t.State("steeringWheelTouchPos", &W::steeringWheelTouchPos);
}

namespace {

/// Degrees 0..180 between screen up and `d`; 0 for a zero vector.
float AngleFromUp(Vector2 d) {
  if (d.sqrMagnitude() <= 0) return 0;
  return Vector2::Angle(Vector2{0, 1}, d);
}

}  // namespace

Vector2 ZVK_UI_SteeringWheelController::ScreenCenter() const {
  RectTransform* rect = steeringWheelRect.get();
  if (!rect) return steeringWheelCenter;
  Canvas* canvas = rect->GetComponentInParent<Canvas>();
  const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  return RectTransformUtility::WorldToScreenPoint(cam, rect->transform().position());
}

void ZVK_UI_SteeringWheelController::Awake() {
  SceneObject* wheel = steeringWheelGameObject.get();
  if (!steeringWheelCanvasGroup && wheel) steeringWheelCanvasGroup = wheel->GetComponentInParent<CanvasGroup>(true);
  Image* image = steeringWheelTexture.get();
  // Set before ScreenCenter() runs, which without a rect just returns the old centre.
  if (image) steeringWheelRect = image->GetComponent<RectTransform>();
  steeringWheelCenter = ScreenCenter();
  if (!image) return;
  EventTrigger* trigger = image->GetComponent<EventTrigger>();
  if (!trigger) trigger = image->gameObject()->AddComponent<EventTrigger>();
  trigger->AddListener(EventTriggerType::PointerDown, [this](PointerEventData& d) { OnPress(d); }, this);
  trigger->AddListener(EventTriggerType::InitializePotentialDrag,
                       [](PointerEventData& d) { d.useDragThreshold = false; }, this);
  trigger->AddListener(EventTriggerType::Drag, [this](PointerEventData& d) { OnDragWheel(d); }, this);
  trigger->AddListener(EventTriggerType::EndDrag, [this](PointerEventData& d) { OnEndDragWheel(d); }, this);
  // A tap without any drag lets go as well (the wheel would otherwise stay held).
  trigger->AddListener(EventTriggerType::PointerUp, [this](PointerEventData& d) { OnEndDragWheel(d); }, this);
}

void ZVK_UI_SteeringWheelController::OnDestroy() {
  if (Image* image = steeringWheelTexture.get())
    if (EventTrigger* trigger = image->GetComponent<EventTrigger>()) trigger->RemoveAllListeners();
}

void ZVK_UI_SteeringWheelController::OnPress(PointerEventData& data) {
  // The layout may have placed the wheel since creation.
  steeringWheelCenter = ScreenCenter();
  steeringWheelPressed = true;
  steeringWheelTouchPos = data.position;
  // Starting from the touched angle keeps the wheel from jumping on a press: only movement after
  // it counts.
  steeringWheelTempAngle = AngleFromUp(steeringWheelTouchPos - steeringWheelCenter);
}

void ZVK_UI_SteeringWheelController::OnDragWheel(PointerEventData& data) { steeringWheelTouchPos = data.position; }

// May run twice for one release, from EndDrag and PointerUp, with the same result, as it just
// clears the flag; LateUpdate does the return to the centre.
void ZVK_UI_SteeringWheelController::OnEndDragWheel(PointerEventData&) { steeringWheelPressed = false; }

void ZVK_UI_SteeringWheelController::LateUpdate() {
  if (Settings()->mobileController != ZVK_Settings::MobileController::SteeringWheel) return;
  // Ties go to the even hundredth (the default rounding mode).
  input = std::nearbyint(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100.0f) / 100.0f;
  // Runs after `input` is set, so `input` trails the angle by one frame. An angle of 100 with a
  // lock of 270 gives 0.37; the lock is a divisor and must not be zero.
  SteeringWheelControlling();
}

void ZVK_UI_SteeringWheelController::SteeringWheelControlling() {
  SceneObject* wheel = steeringWheelGameObject.get();
  RectTransform* rect = steeringWheelRect.get();
  const bool layout = Settings()->mobileController == ZVK_Settings::MobileController::SteeringWheel;
  if (!steeringWheelCanvasGroup || !rect || !layout) {
    if (wheel && wheel->activeSelf()) wheel->SetActive(false);
    return;
  }
  if (wheel && !wheel->activeSelf()) wheel->SetActive(true);

  const float maxAngle = steeringWheelMaximumsteerAngle;
  if (steeringWheelPressed) {
    const Vector2 d = steeringWheelTouchPos - steeringWheelCenter;
    steeringWheelNewAngle = AngleFromUp(d);
    if (d.magnitude() > steeringWheelCenterDeadZoneRadius) {
      const float turn = steeringWheelNewAngle - steeringWheelTempAngle;
      // AngleFromUp is unsigned and grows clockwise on the right half but anticlockwise on the
      // left, so the left half needs the opposite sign. Moving clockwise from 30 to 40 on the
      // right, or from 40 to 30 on the left, adds 10 either way.
      steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? turn : -turn;
    }
    steeringWheelAngle = Mathf::Clamp(steeringWheelAngle, -maxAngle, maxAngle);
    // Updated inside the dead zone too, so leaving it does not add the angle swept there in one
    // jump.
    steeringWheelTempAngle = steeringWheelNewAngle;
  } else if (!Mathf::Approximately(0.0f, steeringWheelAngle)) {
    // Close to the centre the wheel snaps: at the default 20, an angle under 20 degrees becomes 0
    // at once. The return skips the rotation below, so the image follows on the next frame.
    if (Mathf::Abs(steeringWheelResetPosSpeed) > Mathf::Abs(steeringWheelAngle)) {
      steeringWheelAngle = 0;
      return;
    }
    // The default speed of 20 gives 2000 degrees per second, or 40 in a 0.02 s frame.
    steeringWheelAngle = Mathf::MoveTowards(steeringWheelAngle, 0.0f,
                                            Time::deltaTime() * 100.0f * steeringWheelResetPosSpeed);
  }
  rect->transform().SetLocalEulerAngles({0, 0, -steeringWheelAngle});
}

}  // namespace dj
