// GridLayoutGroup: children in cells of cellSize, filling rows (or columns) from a start
// corner in sibling order, as many per row as fit (or a fixed count of columns or rows).
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/LayoutGroup.h"

namespace dj {

class GridLayoutGroup : public LayoutGroup {
  DJ_TYPE(GridLayoutGroup, LayoutGroup)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  float PreferredSize(int axis) const override;
  void SetLayout() override;

 private:
  /// Columns and rows for `n` children in the current rect.
  void CellCounts(int n, int& columns, int& rows) const;
};

DJ_ENUM(GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
DJ_ENUM(GridLayoutGroup::Axis, "Horizontal", "Vertical");
DJ_ENUM(GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount");

}  // namespace dj
