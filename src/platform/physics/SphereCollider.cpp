// SphereCollider: shape description, bounds and closest point.
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

// Gives the physics side a sphere in local units, and answers bounds and closest-point queries in
// world units from the current transform. DescribeShape passes center and radius on unscaled,
// while the two queries share WorldRadius for the scaling.
DJ_REGISTER(SphereCollider) {
  t.Field("center", &SphereCollider::center);
  t.Field("radius", &SphereCollider::radius);
}

namespace {
// Absolute values keep mirrored objects positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
float WorldRadius(const Transform& t, float r) {
  const Vector3 s = t.lossyScale();
  return std::fabs(r) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}
}  // namespace

void SphereCollider::DescribeShape(ShapeDesc& out) const {
  out.kind = ShapeDesc::Kind::Sphere;
  out.center = center;
  out.radius = radius;
}

Bounds SphereCollider::ComputeBounds() const {
  Transform& t = const_cast<SphereCollider*>(this)->transform();
  const float r = WorldRadius(t, radius);
  return Bounds(t.TransformPoint(center), Vector3(2 * r, 2 * r, 2 * r));
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
  Transform& t = const_cast<SphereCollider*>(this)->transform();
  const Vector3 c = t.TransformPoint(center);
  const float r = WorldRadius(t, radius);
  const Vector3 d = p - c;
  const float len = d.magnitude();
  // The comparison also catches a point exactly at the centre, so the division never sees a zero
  // length.
  return len <= r ? p : c + d * (r / len);
}

}  // namespace dj
