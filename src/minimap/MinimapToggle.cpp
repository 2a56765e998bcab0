/*
 * Moves one panel between two fixed layouts. Both go through Layout and differ only in anchor,
 * position and size. isExpanded_ starts false to match the corner layout that Start applies, so
 * the first toggle enlarges the map.
 */
#include "minimap/MinimapToggle.h"

#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace dj {

DJ_REGISTER(MinimapToggle) {
  using M = MinimapToggle;
  t.Field("minimapPanel", &M::minimapPanel);
  t.Field("cornerSize", &M::cornerSize);
  t.Field("cornerPosition", &M::cornerPosition);
  t.Field("centerSize", &M::centerSize);
  t.Field("centerPosition", &M::centerPosition);
  t.Method("ToggleMap", &M::ToggleMap);
  t.Method("SetToCorner", &M::SetToCorner);
  t.Method("SetToCenter", &M::SetToCenter);
}

namespace {
void Layout(RectTransform* panel, Vector2 anchor, Vector2 position, Vector2 size) {
  if (!panel) return;
  // Equal minimum and maximum anchors stop the panel stretching with its parent, so the size delta
  // is its real size. With the pivot on the same point, the corner position (-100, 100) puts the
  // panel's bottom-right corner 100 left of and 100 above the parent's.
  panel->SetAnchors(anchor, anchor);
  panel->SetPivot(anchor);
  panel->SetAnchoredPosition(position);
  panel->SetSizeDelta(size);
}
}  // namespace

void MinimapToggle::SetToCorner() { Layout(minimapPanel.get(), {1, 0}, cornerPosition, cornerSize); }
void MinimapToggle::SetToCenter() { Layout(minimapPanel.get(), {0.5f, 0.5f}, centerPosition, centerSize); }

void MinimapToggle::ToggleMap() {
  if (isExpanded_) SetToCorner();
  else SetToCenter();
  isExpanded_ = !isExpanded_;
}

}  // namespace dj
