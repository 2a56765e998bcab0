// RectTransformUtility: conversions between screen pixels (bottom-left origin), world
// space and a rect's local space. A null camera means an overlay canvas, whose world
// space is screen pixels.
#pragma once

#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Camera;
class RectTransform;

struct RectTransformUtility {
  /// World point to screen pixels: through the camera, or x and y as they are (overlay).
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
  /// The same from a view-projection matrix (clip z in −1..1) and the screen size.
  static Vector2 WorldToScreenPoint(const Matrix4x4& viewProjection, Vector2 screenSize, Vector3 world);
  /// Where the screen point's ray meets the rect's plane, in the rect's local space.
  /// False when the ray runs parallel to the plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                 Vector2& local);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                 Vector3& world);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera = nullptr);
};

}  // namespace dj
