// Row and column layouts.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Sizes and places children in a row or a column with one algorithm, where vertical_ picks the
// main axis. Total answers size queries from parent layouts, and SetLayout does the placing. Both
// start from LayoutChildren and read child sizes through LayoutUtility, or from the current rect
// when the group does not control that axis. Width is settled before height, because a height can
// depend on the width just set.
DJ_REGISTER(HorizontalOrVerticalLayoutGroup) {
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
DJ_REGISTER(HorizontalLayoutGroup) {}
DJ_REGISTER(VerticalLayoutGroup) {}

namespace {
float Padding(const RectOffset& p, int axis) { return static_cast<float>(axis == 0 ? p.horizontal() : p.vertical()); }
float Current(const RectTransform& rt, int axis) { return axis == 0 ? rt.rect().width : rt.rect().height; }
}  // namespace

// Sums child sizes on the main axis and takes the largest on the cross axis. In a row with padding
// 5 + 5 and spacing 10, children of 100 and 50 need 100 + 50 + 10 + 10 = 170 wide. An uncontrolled
// axis gives the same answer for minimum and preferred.
float HorizontalOrVerticalLayoutGroup::Total(int axis, bool preferred) const {
  const bool main = axis == (vertical_ ? 1 : 0);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  auto children = LayoutChildren();
  float total = 0;
  for (RectTransform* c : children) {
    float v = control ? (preferred ? LayoutUtility::GetPreferredSize(*c, axis) : LayoutUtility::GetMinSize(*c, axis))
                      : Current(*c, axis);
    total = main ? total + v : std::max(total, v);
  }
  if (main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + Padding(padding, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return Total(axis, true); }
float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return Total(axis, false); }

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  auto children = LayoutChildren();
  // Reverses this call's own list only; the sibling order in the scene stays as it is.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const Rect r = self->rect();
  const int mainAxis = vertical_ ? 1 : 0;
  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float inner = (axis == 0 ? r.width : r.height) - Padding(padding, axis);
    const float startPad = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float align = AlignmentOnAxis(axis);
    if (axis != mainAxis) {
      for (RectTransform* c : children) {
        float size = Current(*c, axis);
        if (control) {
          float flex = std::max(LayoutUtility::GetFlexibleSize(*c, axis), expand ? 1.0f : 0.0f);
          float pref = LayoutUtility::GetPreferredSize(*c, axis), mn = LayoutUtility::GetMinSize(*c, axis);
          // The upper bound is raised to mn because std::clamp needs ordered bounds, and inner can
          // be smaller than the minimum.
          size = flex > 0 ? std::max(inner, mn) : std::clamp(pref, mn, std::max(mn, inner));
        }
        SetChildAlongAxis(*c, axis, startPad + (inner - size) * align, size);
      }
      continue;
    }
    // Main axis: sizes first, then positions with spacing and alignment.
    const size_t n = children.size();
    std::vector<float> size(n), flex(n);
    float sumPref = 0, sumMin = 0, sumFlex = 0;
    std::vector<float> mins(n), prefs(n);
    for (size_t i = 0; i < n; ++i) {
      RectTransform& c = *children[i];
      mins[i] = control ? LayoutUtility::GetMinSize(c, axis) : Current(c, axis);
      // Preferred is lifted to at least the minimum, so the shrinking step below never runs
      // backwards.
      prefs[i] = control ? std::max(mins[i], LayoutUtility::GetPreferredSize(c, axis)) : Current(c, axis);
      flex[i] = std::max(LayoutUtility::GetFlexibleSize(c, axis), expand ? 1.0f : 0.0f);
      sumPref += prefs[i];
      sumMin += mins[i];
      sumFlex += flex[i];
    }
    const float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0;
    const float room = inner - gaps;
    float extraPerSlot = 0;
    for (size_t i = 0; i < n; ++i) {
      if (room >= sumPref) {
        // With room 300, preferred 100 and 50 and flex 2 and 1, the extra 150 splits into 100 and
        // 50, giving 200 and 100.
        float extra = room - sumPref;
        size[i] = prefs[i] + (sumFlex > 0 ? extra * flex[i] / sumFlex : 0);
      } else {
        // Shrinks all children by the same fraction between preferred and minimum. With room 120,
        // minimums 50 and 30 and preferred 100 and 60, t = 40 / 80 = 0.5 and the sizes are 75 and
        // 45. Below the minimum sum t stays 0 and the children overflow.
        float t = sumPref > sumMin ? std::clamp((room - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 0;
        size[i] = mins[i] + (prefs[i] - mins[i]) * t;
      }
    }
    // Children that keep their size still get spread out by force-expand.
    if (!control && expand && n > 0 && room > sumPref) extraPerSlot = (room - sumPref) / static_cast<float>(n);
    float used = gaps;
    for (size_t i = 0; i < n; ++i) used += (control ? size[i] : prefs[i] + extraPerSlot);
    // An overflowing row starts at the padding edge whatever the alignment, since the free space
    // is floored at 0.
    float pos = startPad + std::max(0.0f, inner - used) * align;
    for (size_t i = 0; i < n; ++i) {
      float slot = control ? size[i] : prefs[i] + extraPerSlot;
      float childSize = control ? size[i] : prefs[i];
      SetChildAlongAxis(*children[i], axis, pos + (slot - childSize) * align, childSize);
      pos += slot + spacing;
    }
  }
}

}  // namespace dj
