// Sliders.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Maps a position along a track to a value between two bounds, and the value back to the anchors
// of the fill and handle. Pointer input goes through UpdateDrag to SetNormalizedValue, and from
// there to Set, which clamps, stores, lays out and notifies. UpdateLayout reads the value through
// normalizedValue, so a directly written field is clamped for display without being changed.
DJ_REGISTER(Slider) {
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("direction", &Slider::direction);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("value", &Slider::value);
  t.Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::ClampValue(float v) const {
  // The bounds may be given in descending order, but std::clamp requires the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value) {
    // Lays out even when the value is unchanged, since the bounds, the direction or `value` itself
    // may have been written directly since the last layout.
    UpdateLayout();
    return;
  }
  value = v;
  UpdateLayout();
  if (notify) onValueChanged.Invoke(value, this, "onValueChanged");
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0;
  // Works for descending bounds too: from 10 to 0, a value of 2 gives (2 - 10) / (0 - 10) = 0.8.
  // Equal bounds return 0 above, which avoids dividing by zero.
  return std::clamp((ClampValue(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateLayout() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
    // The fill grows from the end where the value is lowest: at n = 0.3 it spans 0 to 0.3, or 0.7
    // to 1 when reversed.
    mn[a] = reversed() ? 1 - n : 0;
    mx[a] = reversed() ? 1 : n;
    if (mn != fill->anchorMin || mx != fill->anchorMax) fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
    // Both anchors share one point, so the handle is not stretched along the track.
    mn[a] = mx[a] = reversed() ? 1 - n : n;
    if (mn != handle->anchorMin || mx != handle->anchorMax) handle->SetAnchors(mn, mx);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The track is the handle's parent, else the fill's parent, else the slider itself.
  RectTransform* track = nullptr;
  // Moves on to the fill when the handle is unset, has no parent, or its parent has no
  // RectTransform.
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (r && r->transform().parent())
      if ((track = r->transform().parent()->gameObject()->GetComponent<RectTransform>())) break;
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  Canvas* c = track->canvas();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, data.position, c ? c->eventCamera() : nullptr, local))
    return;
  Rect r = track->rect();
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  // `r.x` and `r.y` are the rect's low edges in local space: with r.x = -100, a width of 200 and a
  // local x of 50, n is 150 / 200 = 0.75.
  float n = std::clamp((local[a] - (a == 0 ? r.x : r.y)) / size, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  // A press moves the value straight to the pointer; unlike Scrollbar, no grab offset is kept.
  UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  // Tested on every event, so a slider disabled in the middle of a drag stops following the
  // pointer.
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace dj
