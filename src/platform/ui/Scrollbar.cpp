// Scrollbars.
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Turns presses and drags along a track into a value from 0 to 1 and places the handle through its
// anchors. Pointer events reach MoveTo, which converts the screen position into a value; Set then
// stores it, lays out the handle and raises the event. A press has to come before a drag, because
// OnPointerDown fixes the grab offset that OnDrag relies on.
DJ_REGISTER(Scrollbar) {
  t.Field("handleRect", &Scrollbar::handleRect);
  t.Field("direction", &Scrollbar::direction);
  t.Field("value", &Scrollbar::value);
  t.Field("size", &Scrollbar::size);
  t.Field("numberOfSteps", &Scrollbar::numberOfSteps);
  t.Field("onValueChanged", &Scrollbar::onValueChanged);
}

float Scrollbar::Clamp(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. The test for more than 1 step also keeps the
  // divisor from being zero.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  return v;
}

void Scrollbar::Set(float v, bool notify) {
  v = Clamp(v);
  // Compared after snapping, so dragging within one step raises no event.
  if (v == value) return;
  value = v;
  UpdateLayout();
  if (notify) onValueChanged.Invoke(value, this, "onValueChanged");
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

RectTransform* Scrollbar::track() const {
  RectTransform* h = handleRect.get();
  if (h && h->transform().parent()) return h->transform().parent()->gameObject()->GetComponent<RectTransform>();
  return GetComponent<RectTransform>();
}

void Scrollbar::UpdateLayout() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  int a = axis();
  float s = std::clamp(size, 0.0f, 1.0f);
  // The start covers only the room the handle leaves: size 0.2 and value 0.5 give 0.5 * 0.8 = 0.4,
  // so anchors 0.4 to 0.6. `value` is clamped again because it can be written directly.
  float start = Clamp(value) * (1 - s);
  if (reversed()) start = 1 - s - start;
  Vector2 mn = h->anchorMin, mx = h->anchorMax;
  mn[a] = start;
  mx[a] = start + s;
  if (mn != h->anchorMin || mx != h->anchorMax) h->SetAnchors(mn, mx);
}

void Scrollbar::MoveTo(const PointerEventData& data, bool keepGrabOffset) {
  RectTransform* t = track();
  if (!t) return;
  Canvas* c = t->canvas();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*t, data.position, c ? c->eventCamera() : nullptr, local)) return;
  Rect r = t->rect();
  int a = axis();
  float len = a == 0 ? r.width : r.height;
  float s = std::clamp(size, 0.0f, 1.0f);
  float free = len * (1 - s);
  // A handle as long as the track has nowhere to go, and the division below needs a positive
  // length.
  if (free <= 0) return;
  // Position of the handle's start along the track, with the grab point kept under the pointer.
  float p = local[a] - (a == 0 ? r.x : r.y) - (keepGrabOffset ? grabOffset_ : len * s * 0.5f);
  // On a track of 200 with size 0.2, `free` is 160; a centred press 100 along gives p = 100 - 20 =
  // 80 and n = 0.5.
  float n = std::clamp(p / free, 0.0f, 1.0f);
  SetValue(reversed() ? 1 - n : n);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  RectTransform* h = handleRect.get();
  RectTransform* t = track();
  grabOffset_ = 0;
  if (h && t) {
    Canvas* c = t->canvas();
    Camera* cam = c ? c->eventCamera() : nullptr;
    if (RectTransformUtility::RectangleContainsScreenPoint(*h, data.position, cam)) {
      // Grabbed the handle: remember where on it.
      Vector2 local;
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*t, data.position, cam, local);
      Rect r = t->rect();
      int a = axis();
      float len = a == 0 ? r.width : r.height;
      float s = std::clamp(size, 0.0f, 1.0f);
      // Has to match the start computed in UpdateLayout, scaled to track units, or the handle
      // would jump on the first drag.
      float start = (reversed() ? 1 - s - Clamp(value) * (1 - s) : Clamp(value) * (1 - s)) * len;
      grabOffset_ = local[a] - (a == 0 ? r.x : r.y) - start;
      // Grabbing the handle leaves the value as it is; only a later drag moves it.
      return;
    }
  }
  // Pressed the track: the handle centres on the pointer and is held there.
  MoveTo(data, false);
  if (t) {
    Rect r = t->rect();
    // Half the handle's length, the same offset MoveTo just used for centring, so the first drag
    // event continues from there without a shift.
    grabOffset_ = (axis() == 0 ? r.width : r.height) * std::clamp(size, 0.0f, 1.0f) * 0.5f;
  }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  MoveTo(data, true);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace dj
