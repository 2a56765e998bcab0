// Grid layouts.
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Arranges children in equal cells. CellCounts derives columns and rows from the constraint and
// the child count, and both PreferredSize and SetLayout use it, so the reported size and the
// actual placement agree.
DJ_REGISTER(GridLayoutGroup) {
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("startCorner", &GridLayoutGroup::startCorner);
  t.Field("startAxis", &GridLayoutGroup::startAxis);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
  RectTransform* self = GetComponent<RectTransform>();
  Rect r = self ? self->rect() : Rect{};
  const int count = std::max(1, constraintCount);
  // n cells need only n - 1 gaps, so one gap is added before dividing: 320 wide with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The 0.001 terms absorb rounding and prevent division by
  // zero.
  auto fit = [](float inner, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((inner + gap + 0.001f) / std::max(cell + gap, 0.001f))));
  };
  int fitX = fit(r.width - padding.horizontal(), cellSize.x, spacing.x);
  int fitY = fit(r.height - padding.vertical(), cellSize.y, spacing.y);
  const int m = std::max(1, n);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = count;
      // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
      rows = (m + count - 1) / count;
      return;
    case Constraint::FixedRowCount:
      rows = count;
      columns = (m + count - 1) / count;
      return;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        columns = std::min(fitX, m);
        rows = (m + columns - 1) / columns;
      } else {
        rows = std::min(fitY, m);
        columns = (m + rows - 1) / rows;
      }
      return;
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  int n = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  // CellCounts treats no children as one, so the counts are zeroed here and only the padding
  // remains.
  if (n == 0) columns = rows = 0;
  if (axis == 0)
    return padding.horizontal() + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
  return padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  const Rect r = self->rect();
  const float needW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float needH = rows * cellSize.y + (rows - 1) * spacing.y;
  // Space left over is split by the alignment factor: 100 spare at 0.5 moves the block 50 past the
  // left padding.
  const float startX = padding.left + (r.width - padding.horizontal() - needW) * AlignmentOnAxis(0);
  const float startY = padding.top + (r.height - padding.vertical() - needH) * AlignmentOnAxis(1);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % columns;
      y = i / columns;
    } else {
      x = i / rows;
      y = i % rows;
    }
    // Mirrors the index after filling: with 3 columns filled horizontally, child 5 is at x = 2, y
    // = 1, and starting from the right moves it to x = 0.
    if (fromRight) x = columns - 1 - x;
    if (fromBottom) y = rows - 1 - y;
    SetChildAlongAxis(*children[i], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[i], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace dj
