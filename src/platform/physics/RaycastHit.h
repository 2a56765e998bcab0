// RaycastHit: the nearest hit of a ray, line or sphere query.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;        ///< world position of the hit (sphere casts: the contact point)
  Vector3 normal;       ///< unit surface normal facing the query's origin
  float distance = 0;   ///< m from the origin along the direction
  Ref<Collider> collider;
  int triangleIndex = -1;  ///< triangle of a mesh or terrain collider, else −1

  /// The hit collider's body, or null.
  Rigidbody* rigidbody() const;
  /// The body's transform when there is a body, else the collider's; null without a hit.
  Transform* transform() const;
};

}  // namespace dj
