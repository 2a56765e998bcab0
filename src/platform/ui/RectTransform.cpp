// Rect layout maths and the reconciliation of rect fields with the Transform.
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace dj {

DJ_REGISTER(RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
// The serial of the open walk; 0 while none is open (nothing is kept then).
unsigned gWalkSerial = 0;
unsigned gNextSerial = 0;
int gWalkDepth = 0;

unsigned NewSerial() {
  if (++gNextSerial == 0) ++gNextSerial;  // 0 means "not kept"
  return gNextSerial;
}
}  // namespace

RectTransform::Walk::Walk() : outer_(gWalkDepth++ == 0) {
  if (outer_) gWalkSerial = NewSerial();
}

RectTransform::Walk::~Walk() {
  if (--gWalkDepth == 0) gWalkSerial = 0;
}

void RectTransform::FieldsChanged() {
  if (gWalkSerial) gWalkSerial = NewSerial();
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  if (gWalkSerial && parentSerial_ == gWalkSerial && parentTransform_ == p) return parent_;
  RectTransform* r = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (gWalkSerial) parentSerial_ = gWalkSerial, parentTransform_ = p, parent_ = r;
  return r;
}

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (gWalkSerial && rectSerial_ == gWalkSerial) return rect_;
  Rect pr = parentRect();
  Vector2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (gWalkSerial) rectSerial_ = gWalkSerial, rect_ = r;
  return r;
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 a = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::ReconcileSelf() const {
  Transform& t = transform();
  Vector3 current = t.localPosition();
  Vector2 ref = AnchorReference(parentRect());
  auto* self = const_cast<RectTransform*>(this);
  // The Transform moved since we last placed it: code moved the object itself. The first
  // time, a rect added to an object already placed (its Transform off the origin, the
  // anchored position still 0) keeps its place; otherwise the fields win, as read from a file.
  bool adopt = hasWritten_ ? current != written_
                           : anchoredPosition == Vector2{} && (current.x != 0 || current.y != 0);
  if (adopt) self->anchoredPosition = Vector2{current.x - ref.x, current.y - ref.y};
  Vector3 want{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, current.z};
  if (want != current) t.SetLocalPosition(want);
  written_ = t.localPosition();
  hasWritten_ = true;
}

void RectTransform::Reconcile() const {
  // Ancestors first: a parent's rect and position feed this one's.
  // Inside a walk, a rect already placed in it ends the climb: its ancestors came first.
  RectTransform* chain[64];
  int n = 0;
  for (const RectTransform* r = this; r && n < 64; r = r->parentRectTransform()) {
    if (gWalkSerial && r->reconciledSerial_ == gWalkSerial) break;
    chain[n++] = const_cast<RectTransform*>(r);
  }
  for (int i = n - 1; i >= 0; --i) {
    chain[i]->ReconcileSelf();
    if (gWalkSerial) chain[i]->reconciledSerial_ = gWalkSerial;
  }
}

void RectTransform::DriveLocal(Vector3 local) {
  // Unchanged, the UI below keeps its world poses (a move marks every child).
  if (transform().localPosition() != local) transform().SetLocalPosition(local);
  Vector2 ref = AnchorReference(parentRect());
  anchoredPosition = Vector2{local.x - ref.x, local.y - ref.y};
  written_ = transform().localPosition();
  hasWritten_ = true;
}

Vector3 RectTransform::localPosition() const {
  Reconcile();
  return transform().localPosition();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Reconcile();
  GetLocalCorners(corners);
  const Transform& t = transform();
  for (int i = 0; i < 4; ++i) corners[i] = t.TransformPoint(corners[i]);
}

Vector3 RectTransform::worldCenter() const {
  Reconcile();
  Rect r = rect();
  return transform().TransformPoint(Vector3{r.center().x, r.center().y, 0});
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Reconcile();
  FieldsChanged();  // keep a pending Transform move from being taken for this one
  anchoredPosition = p;
  ReconcileSelf();
}

void RectTransform::SetSizeDelta(Vector2 s) {
  Reconcile();
  FieldsChanged();
  sizeDelta = s;
  ReconcileSelf();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Reconcile();
  FieldsChanged();
  anchorMin = min;
  anchorMax = max;
  ReconcileSelf();
}

void RectTransform::SetPivot(Vector2 p) {
  Reconcile();
  FieldsChanged();
  pivot = p;
  ReconcileSelf();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Reconcile();
  FieldsChanged();
  int i = axis == Axis::Horizontal ? 0 : 1;
  Rect pr = parentRect();
  float span = (i == 0 ? pr.width : pr.height) * (anchorMax[i] - anchorMin[i]);
  sizeDelta[i] = size - span;
  ReconcileSelf();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Reconcile();
  FieldsChanged();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float a = end ? 1.0f : 0.0f;
  anchorMin[axis] = a;
  anchorMax[axis] = a;
  sizeDelta[axis] = size;
  anchoredPosition[axis] = end ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
  ReconcileSelf();
}

Canvas* RectTransform::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->enabled() && c->GetType().IsA(Canvas::StaticType())) return static_cast<Canvas*>(c.get());
  return nullptr;
}

void RectTransform::Awake() {
  FieldsChanged();
  Reconcile();
}

void RectTransform::OnDestroy() { FieldsChanged(); }

}  // namespace dj
