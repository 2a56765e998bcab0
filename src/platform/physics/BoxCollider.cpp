// BoxCollider: shape description, bounds and closest point.
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

DJ_REGISTER(BoxCollider) {
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

void BoxCollider::DescribeShape(ShapeDesc& out) const {
  out.kind = ShapeDesc::Kind::Box;
  out.center = center;
  out.size = size;
}

// Rotates the three half edges into world space and sums their absolute components per axis, which
// gives the tightest axis-aligned box. Half edges (2, 1, 1) turned 90° about y yield extents (1,
// 1, 2).
Bounds BoxCollider::ComputeBounds() const {
  Transform& t = const_cast<BoxCollider*>(this)->transform();
  const Vector3 c = t.TransformPoint(center);
  const Vector3 half = Vector3::Scale(size, t.lossyScale()) * 0.5f;
  const Quaternion q = t.rotation();
  const Vector3 ax = q * Vector3(half.x, 0, 0), ay = q * Vector3(0, half.y, 0), az = q * Vector3(0, 0, half.z);
  const Vector3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                  std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
  Bounds b(c);
  b.extents = e;
  return b;
}

Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
  Transform& t = const_cast<BoxCollider*>(this)->transform();
  const Vector3 c = t.TransformPoint(center);
  const Vector3 half = Vector3::Scale(size, t.lossyScale()) * 0.5f;
  const Quaternion q = t.rotation();
  // Only the rotation is undone, because the scale is already in `half`. A point inside passes the
  // clamps unchanged and comes back as itself.
  Vector3 local = q.inverse() * (p - c);
  // A mirrored scale makes `half` negative. Without fabs, a half of -1 would swap the limits and
  // pin every point to 1.
  local.x = std::fmax(-std::fabs(half.x), std::fmin(std::fabs(half.x), local.x));
  local.y = std::fmax(-std::fabs(half.y), std::fmin(std::fabs(half.y), local.y));
  local.z = std::fmax(-std::fabs(half.z), std::fmin(std::fabs(half.z), local.z));
  return c + q * local;
}

}  // namespace dj
