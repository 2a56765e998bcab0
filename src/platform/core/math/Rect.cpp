// Rect: point containment and overlap of 2D rectangles.
#include "platform/core/math/Rect.h"

namespace dj {

bool Rect::Contains(Vector2 p) const {
  return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Overlaps(const Rect& o) const {
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

}  // namespace dj
