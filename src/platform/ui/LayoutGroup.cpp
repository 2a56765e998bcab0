// Layout group base and the sizes layout groups read from children.
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Gives layout groups their common tools: which children take part, how large each wants to be,
// and how to place one. LayoutUtility asks an enabled LayoutElement first, then a nested group,
// whose own size query comes back here for its children, so sizes are gathered recursively down
// the tree. Nothing is cached between calls.
DJ_REGISTER_RECORD(RectOffset) {
  t.Field("left", &RectOffset::left);
  t.Field("right", &RectOffset::right);
  t.Field("top", &RectOffset::top);
  t.Field("bottom", &RectOffset::bottom);
}

DJ_REGISTER(LayoutGroup) {
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

namespace {
// A disabled element counts as absent, so its sizes and its ignoreLayout have no effect.
const LayoutElement* ElementOf(const RectTransform& rt) {
  auto* e = rt.GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& rt) {
  // Looks for any enabled component derived from LayoutGroup and takes the first.
  for (const auto& c : rt.gameObject()->components())
    if (c->enabled() && c->GetType().IsA(LayoutGroup::StaticType())) return static_cast<const LayoutGroup*>(c.get());
  return nullptr;
}
}  // namespace

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
  if (const LayoutElement* e = ElementOf(rt)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // An explicit preferred size never goes below the minimum: preferred 80 with minimum 100 gives
    // 100.
    if (v >= 0) return std::max(v, GetMinSize(rt, axis));
  }
  if (const LayoutGroup* g = GroupOf(rt)) return g->PreferredSize(axis);
  if (auto* t = rt.GetComponent<Text>(); t && t->enabled()) {
    // Height is measured at the current width to allow for wrapping, so the width must be set
    // first; SetLayout of rows and columns does axis 0 before axis 1.
    Vector2 s = t->PreferredSize(axis == 1 ? rt.rect().width : 0);
    return axis == 0 ? s.x : s.y;
  }
  if (auto* i = rt.GetComponent<Image>(); i && i->enabled())
    if (Sprite* s = i->sprite.get()) return axis == 0 ? s->rect.width : s->rect.height;
  return 0;
}

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
  if (const LayoutElement* e = ElementOf(rt)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (const LayoutGroup* g = GroupOf(rt)) return g->MinSize(axis);
  return 0;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
  if (const LayoutElement* e = ElementOf(rt)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    SceneObject* o = t->gameObject();
    if (!o->activeSelf()) continue;
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    if (const LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Treats the anchor as a cell of a 3 by 3 grid stored row by row. Value 5 gives 5 % 3 = 2, so 1
  // across, and 5 / 3 = 1, so 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace dj
