// WheelCollider: registration, pose, hit and bounds. The simulation itself runs in the
// world's wheel step (bullet/WorldWheels.cpp and wheel/VehicleSolver.cpp).
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

// Exposes a wheel's settings and the simulated state it last received: spin, ground contact and
// pose. The private state has no writer here; PhysicsWorldImpl is a friend for that purpose.
// GetWorldPose combines it with the transform, and both bounds and closest point build on that
// pose.
DJ_REGISTER(WheelCollider) {
  t.Field("center", &WheelCollider::center);
  t.Field("radius", &WheelCollider::radius);
  t.Field("mass", &WheelCollider::mass);
  t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  t.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
  t.Field("forwardFriction", &WheelCollider::forwardFriction);
  t.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.State("motorTorque", &WheelCollider::motorTorque);
  t.State("brakeTorque", &WheelCollider::brakeTorque);
  t.State("steerAngle", &WheelCollider::steerAngle);
}

// Radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * 3.14159265f); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // A wheel outside the world may still hold an old contact, so both conditions are checked.
  if (!grounded_ || !inWorld()) {
    hit = WheelHit();
    return false;
  }
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Transform& t = const_cast<WheelCollider*>(this)->transform();
  const Quaternion r = t.rotation();
  const float travel = std::max(suspensionDistance, 0.0f);
  // Off the ground or outside the world, the wheel hangs at full travel instead of using the
  // stored extension.
  const float ext = inWorld() && grounded_ ? std::clamp(extension_, 0.0f, travel) : travel;
  position = t.TransformPoint(center) - (r * Vector3::up()) * ext;
  // Order matters: the rightmost turn applies first, so the wheel spins about its axle, then
  // steers, then follows the object.
  rotation = r * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

// Adds no collision shape.
void WheelCollider::DescribeShape(ShapeDesc& out) const { out.kind = ShapeDesc::Kind::None; }

Bounds WheelCollider::ComputeBounds() const {
  Vector3 p;
  Quaternion q;
  GetWorldPose(p, q);
  // The radius is not scaled by the transform, unlike the center offset.
  const float r = std::fabs(radius);
  return Bounds(p, Vector3(2 * r, 2 * r, 2 * r));
}

Vector3 WheelCollider::ClosestPoint(Vector3 position) const {
  Vector3 p;
  Quaternion q;
  GetWorldPose(p, q);
  const float r = std::fabs(radius);
  const Vector3 d = position - p;
  const float len = d.magnitude();
  // The comparison covers a zero length too, so the division is never by zero.
  return len <= r ? position : p + d * (r / len);
}

}  // namespace dj
