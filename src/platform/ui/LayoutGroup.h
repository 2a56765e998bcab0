// LayoutGroup: places its active children (in sibling order, i.e. creation order) inside
// its rect minus padding. Children are anchored to the group's top-left corner. A child
// with a LayoutElement that ignores layout is left alone.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/Text.h"

namespace dj {

class RectTransform;

/// Padding in canvas units.
struct RectOffset {
  DJ_RECORD(RectOffset)
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutController {
  DJ_TYPE(LayoutGroup, Component)
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Size the group needs along an axis (0 horizontal, 1 vertical) for its children.
  virtual float PreferredSize(int axis) const { return 0; }
  virtual float MinSize(int axis) const { return PreferredSize(axis); }
  void UpdateLayout() override { SetLayout(); }
  int layoutOrder() const override { return 1; }
  virtual void SetLayout() {}

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  /// Alignment fraction along an axis: 0 left/top, 0.5 centre, 1 right/bottom.
  float AlignmentOnAxis(int axis) const;
  /// Places a child `pos` from the group's left (axis 0) or top (axis 1) edge, `size` long.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
};

/// Sizes of a rect as a layout group sees them.
struct LayoutUtility {
  static float GetMinSize(const RectTransform& rt, int axis);
  static float GetPreferredSize(const RectTransform& rt, int axis);
  static float GetFlexibleSize(const RectTransform& rt, int axis);
};

}  // namespace dj
