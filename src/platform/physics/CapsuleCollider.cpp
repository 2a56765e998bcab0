// CapsuleCollider: shape description, bounds and closest point.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

DJ_REGISTER(CapsuleCollider) {
  t.Field("center", &CapsuleCollider::center);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::DescribeShape(ShapeDesc& out) const {
  out.kind = ShapeDesc::Kind::Capsule;
  out.center = center;
  out.radius = radius;
  out.height = height;
  // Must fall back to the same axis as WorldSegment, or the described shape and the bounds and
  // closest point would disagree.
  out.direction = (direction >= 0 && direction <= 2) ? direction : 1;
}

// Reduces the capsule to a segment and a radius, from which both ComputeBounds and ClosestPoint
// work.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
  Transform& t = const_cast<CapsuleCollider*>(this)->transform();
  const int axis = (direction >= 0 && direction <= 2) ? direction : 1;
  const Vector3 s = t.lossyScale();
  const float as = std::fabs(axis == 0 ? s.x : (axis == 1 ? s.y : s.z));
  // The larger of the two cross scales keeps the section round. With axis y, scale (1, 2, 3),
  // radius 0.5 and height 2, r is 1.5 and half is 2 - 1.5 = 0.5, so the capsule is 4 m tip to tip.
  const float rs = axis == 0 ? std::max(std::fabs(s.y), std::fabs(s.z))
                             : (axis == 1 ? std::max(std::fabs(s.x), std::fabs(s.z)) : std::max(std::fabs(s.x), std::fabs(s.y)));
  r = std::fabs(radius) * rs;
  // When the scaled height is below the diameter, half becomes 0, a equals b and the capsule is a
  // sphere.
  const float half = std::max(std::fabs(height) * as * 0.5f - r, 0.0f);
  Vector3 dir = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
  dir = t.rotation() * dir;
  const Vector3 c = t.TransformPoint(center);
  a = c - dir * half;
  b = c + dir * half;
}

Bounds CapsuleCollider::ComputeBounds() const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  const Vector3 e(r, r, r);
  return Bounds::FromMinMax(Vector3::Min(a, b) - e, Vector3::Max(a, b) + e);
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 p) const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  const Vector3 ab = b - a;
  const float len2 = ab.sqrMagnitude();
  // Projects p onto the segment, held to its ends; a sphere has no length to divide by and uses a.
  const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vector3 c = a + ab * t;
  const Vector3 d = p - c;
  const float len = d.magnitude();
  // Points inside return unchanged. As r is never negative, this also catches len 0 before the
  // division.
  return len <= r ? p : c + d * (r / len);
}

}  // namespace dj
