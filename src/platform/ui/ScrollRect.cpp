// Scroll views.
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Scrolls content by changing its anchored position. Drags, wheel steps, scrollbar changes and the
// layout pass lead to MoveContent, which clamps the position and then syncs the scrollbars. Bounds
// supplies the boxes for the clamp, the normalized position and the bar sizes. The positions saved
// when a drag begins serve until it ends, and the layout pass leaves the content alone meanwhile.
DJ_REGISTER(ScrollRect) {
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
  t.Field("movementType", &ScrollRect::movementType);
  t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
  t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform* ScrollRect::view() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

bool ScrollRect::Bounds(Vector2& cmin, Vector2& cmax, Vector2& vmin, Vector2& vmax) const {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return false;
  Rect vr = v->rect();
  vmin = vr.min();
  vmax = vr.max();
  Vector3 w[4];
  c->GetWorldCorners(w);
  cmin = {1e30f, 1e30f};
  cmax = {-1e30f, -1e30f};
  for (const Vector3& p : w) {
    Vector3 l = v->transform().InverseTransformPoint(p);
    cmin = {std::min(cmin.x, l.x), std::min(cmin.y, l.y)};
    cmax = {std::max(cmax.x, l.x), std::max(cmax.y, l.y)};
  }
  for (int a = 0; a < 2; ++a) {
    float excess = (vmax[a] - vmin[a]) - (cmax[a] - cmin[a]);
    if (excess > 0) {
      // Growth keeps the pivot's point in place: a view of 0..100 and content of 60..100 with
      // pivot 1 give excess 60, centre 80 - 30 = 50, and so 0..100.
      float centre = (cmin[a] + cmax[a]) * 0.5f - excess * (c->pivot[a] - 0.5f);
      float half = (vmax[a] - vmin[a]) * 0.5f;
      cmin[a] = centre - half;
      cmax[a] = centre + half;
    }
  }
  return true;
}

void ScrollRect::MoveContent(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  // A disabled axis ignores the request, though the clamp below may still shift it.
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  Vector2 cmin, cmax, vmin, vmax;
  if (movementType != MovementType::Unrestricted && Bounds(cmin, cmax, vmin, vmax)) {
    Vector2 delta = position - c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      float lo = cmin[a] + delta[a], hi = cmax[a] + delta[a];
      // Bounds grows small content to the view's size, so closing a gap at one edge opens none at
      // the other. With the view at 0..100, content that would land at 50..350 is pulled back by
      // 50.
      if (lo > vmin[a] + 0.001f) position[a] -= lo - vmin[a];
      else if (hi < vmax[a] - 0.001f) position[a] += vmax[a] - hi;
    }
  }
  if (position != c->anchoredPosition) c->SetAnchoredPosition(position);
  SyncScrollbars();
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 cmin, cmax, vmin, vmax, out;
  if (!Bounds(cmin, cmax, vmin, vmax)) return out;
  for (int a = 0; a < 2; ++a) {
    float free = (cmax[a] - cmin[a]) - (vmax[a] - vmin[a]);
    // With a view of 0..100, content at -50..250 has 200 to spare and reads 50 / 200 = 0.25.
    // Content that fits leaves nothing to divide by and reads 0 or 1.
    out[a] = free <= 0.001f ? (vmin[a] > cmin[a] ? 1.0f : 0.0f) : std::clamp((vmin[a] - cmin[a]) / free, 0.0f, 1.0f);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  RectTransform* c = content.get();
  Vector2 cmin, cmax, vmin, vmax;
  if (!c || !Bounds(cmin, cmax, vmin, vmax)) return;
  float free = (cmax[axis] - cmin[axis]) - (vmax[axis] - vmin[axis]);
  // Inverts normalizedPosition: 0.25 of a spare 200 puts the content's low edge 50 below the
  // view's.
  float wantMin = vmin[axis] - std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, free);
  Vector2 p = c->anchoredPosition;
  p[axis] += wantMin - cmin[axis];
  MoveContent(p);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  // Each call moves the content and syncs, so changing both axes can raise onValueChanged twice.
  SetNormalizedPosition(0, p.x);
  SetNormalizedPosition(1, p.y);
}

void ScrollRect::SyncScrollbars() {
  Vector2 cmin, cmax, vmin, vmax;
  if (!Bounds(cmin, cmax, vmin, vmax)) return;
  Vector2 n = normalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
  for (int a = 0; a < 2; ++a)
    if (Scrollbar* s = bars[a]) {
      float csize = cmax[a] - cmin[a];
      s->size = csize > 0 ? std::clamp((vmax[a] - vmin[a]) / csize, 0.0f, 1.0f) : 1.0f;
      s->SetValueWithoutNotify(n[a]);
      s->UpdateLayout();
    }
  if (n != lastNormalized_) {
    // The stored value starts at -1, outside 0..1, so the first sync raises no event. Storing
    // before the event lets a handler that scrolls again compare with the new value.
    bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n, this, "onValueChanged");
  }
}

void ScrollRect::ListenToScrollbars() {
  Scrollbar* want[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
  for (int a = 0; a < 2; ++a) {
    // The layout pass calls this repeatedly, and an unchanged bar must not gain a second listener.
    if (listened_[a].get() == want[a]) continue;
    if (Scrollbar* old = listened_[a].get()) old->onValueChanged.RemoveListeners(this);
    listened_[a] = want[a];
    if (!want[a]) continue;
    Ref<ScrollRect> me(this);
    want[a]->onValueChanged.AddListener([me, a](float v) { if (ScrollRect* s = me.get()) s->SetNormalizedPosition(a, v); }, this);
  }
}

void ScrollRect::StopListening() {
  for (Ref<Scrollbar>& r : listened_) {
    if (Scrollbar* s = r.get()) s->onValueChanged.RemoveListeners(this);
    r = nullptr;
  }
}

void ScrollRect::OnEnable() { ListenToScrollbars(); }

void ScrollRect::OnDisable() {
  StopListening();
  // A drag cut short by disabling would otherwise keep the layout pass from clamping after the
  // next enable.
  dragging_ = false;
}

void ScrollRect::UpdateLayout() {
  ListenToScrollbars();
  if (!dragging_ && content) MoveContent(content->anchoredPosition);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* v = view();
  if (data.button != PointerEventData::InputButton::Left || !v || !content) return;
  Canvas* c = v->canvas();
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, data.position, c ? c->eventCamera() : nullptr, pointerStart_))
    return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* v = view();
  if (!dragging_ || !v || !content) return;
  Canvas* c = v->canvas();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, data.position, c ? c->eventCamera() : nullptr, local)) return;
  // Measured from the drag's start, so after overshooting a limit the content moves again only
  // once the pointer has come back.
  MoveContent(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!content) return;
  Vector2 d = data.scrollDelta;
  // One wheel on a vertical-only list scrolls it whichever way the wheel turns.
  if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d.y = d.x;
  // A horizontal-only list takes vertical wheel steps: (0, 1) becomes (1, 1), p.x grows by 30 at
  // the default sensitivity, and MoveContent drops the y part.
  if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = d.y;
  // Wheel up (positive) shows what lies above: the content moves down.
  Vector2 p = content->anchoredPosition + Vector2{d.x, -d.y} * scrollSensitivity;
  MoveContent(p);
}

}  // namespace dj
