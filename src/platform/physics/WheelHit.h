// WheelHit: what a wheel collider touches this physics step (see WheelCollider::GetGroundHit).
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Collider;

struct WheelHit {
  DJ_RECORD(WheelHit)
  Vector3 point;             ///< world contact point (zero when not grounded)
  Vector3 normal;            ///< world ground normal at the contact
  Vector3 forwardDir;        ///< tyre's rolling direction in the ground plane
  Vector3 sidewaysDir;       ///< tyre's right direction in the ground plane
  float force = 0;           ///< N, suspension force pushing the body (spring, damper, bump stop)
  /// Longitudinal slip, (|ωr| − |v|) / max(|v|, |ωr|, 0.5 m/s) with the sign of the motion:
  /// > 0 while the tyre drives (surface faster than the ground), < 0 while it brakes, −1 locked.
  float forwardSlip = 0;
  /// Lateral slip angle in radians, atan(v_side / max(|v_forward|, 0.5 m/s)); > 0 when the
  /// contact patch slides towards the wheel's right.
  float sidewaysSlip = 0;
  Ref<Collider> collider;    ///< the ground's collider
};

}  // namespace dj
