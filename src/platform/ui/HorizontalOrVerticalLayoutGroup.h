// HorizontalOrVerticalLayoutGroup: children in a row (horizontal) or column (vertical)
// with spacing. With childControl on an axis the group sets child sizes (preferred, plus
// leftover shared by flexible children; force-expand makes every child flexible); without
// it children keep their size and only move.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace dj {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  DJ_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  float PreferredSize(int axis) const override;
  float MinSize(int axis) const override;
  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  HorizontalOrVerticalLayoutGroup() = default;

 private:
  float Total(int axis, bool preferred) const;
  bool vertical_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  DJ_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  DJ_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace dj
