// UIGraph: the flat list of graphics of every enabled canvas in draw order (canvases by
// mode and sortingOrder, then hierarchy pre-order: later siblings on top), with their
// screen quads, final colours, canvas-group state and clip rects. Drawing walks it
// forwards; hit testing walks it backwards.
#pragma once

#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Canvas;
class Graphic;
class SceneObject;

struct UIElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  ///< root canvas
  /// Screen pixels (bottom-left origin): bottom-left, top-left, top-right, bottom-right.
  Vector2 screen[4];
  Color color;               ///< drawColor × canvas-group alpha
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;                 ///< screen pixels, when clipped
  float pixelsPerUnit = 1;   ///< screen pixels per canvas unit (text sizes)
};

class UIGraph {
 public:
  /// Rebuilds `out` (capacity is kept).
  static void Collect(std::vector<UIElement>& out);
  /// The object of the topmost raycast target under `screen`, or null. Elements under a
  /// canvas group that does not block, or with raycastTarget off, let the point through.
  static SceneObject* Raycast(const std::vector<UIElement>& elements, Vector2 screen);
  /// True when the point lies inside the convex quad (edges included).
  static bool QuadContains(const Vector2 quad[4], Vector2 p);
};

}  // namespace dj
