// ContactPoint: one point of a collision, as seen by the collider receiving the callback.
#pragma once

#include "platform/core/math/Vector.h"

namespace dj {

class Collider;

struct ContactPoint {
  Vector3 point;                    ///< world position
  Vector3 normal;                   ///< unit, from the other collider towards this one
  float separation = 0;             ///< m, negative while penetrating
  float impulse = 0;                ///< N·s along the normal applied in the step
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace dj
