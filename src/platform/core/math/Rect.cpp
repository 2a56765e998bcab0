// Rect: point containment and overlap of 2D rectangles.
#include "platform/core/math/Rect.h"

#include <algorithm>

namespace dj {

bool Rect::Contains(Vector2 p) const {
  return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Overlaps(const Rect& o) const {
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

Rect Rect::Enclosing(const Vector2* points, int count) {
  if (count <= 0) return {};
  // Starting from the first point rather than zero keeps the origin out of the result.
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x);
    y0 = std::min(y0, points[i].y);
    x1 = std::max(x1, points[i].x);
    y1 = std::max(y1, points[i].y);
  }
  // Points on the maximum edges bound the rectangle, yet Contains() reports false for them because
  // those edges are exclusive.
  return MinMaxRect(x0, y0, x1, y1);
}

}  // namespace dj
