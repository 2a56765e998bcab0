// Screen, world and rect-local conversions.
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Converts world points to screen pixels, and screen points to points on a rect's plane. The
// containment test rests on the local conversion, which rests on the world one, so a ray parallel
// to the plane makes all three return false. Output arguments are written only on success.
Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return {world.x, world.y};
  Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Matrix4x4& vp, Vector2 size, Vector3 world) {
  Vector4 c = vp * Vector4(world, 1);
  // A point in the camera's own plane has w near 0 and no finite projection, so it yields a
  // default vector.
  if (std::abs(c.w) < 1e-12f) return {};
  return {(c.x / c.w * 0.5f + 0.5f) * size.x, (c.y / c.w * 0.5f + 0.5f) * size.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
  Vector3 origin, dir;
  if (camera) {
    Camera::Ray r = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0});
    origin = r.origin;
    dir = r.direction;
  } else {
    // The ray runs along z, so even a tilted rect is met at the pixel's own x and y.
    origin = {screen.x, screen.y, -100000.0f};
    dir = {0, 0, 1};
  }
  // The plane below comes from the Transform, which must first agree with the rect's fields.
  rect.Reconcile();
  const Transform& t = rect.transform();
  Vector3 n = t.rotation() * Vector3::back();
  float denom = Vector3::Dot(dir, n);
  if (std::abs(denom) < 1e-6f) return false;
  float d = Vector3::Dot(t.position() - origin, n) / denom;
  world = origin + dir * d;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
  Vector3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
  Vector3 l = rect.transform().InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace dj
