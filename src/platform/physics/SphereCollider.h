// SphereCollider: a sphere (the object's largest scale axis scales the radius).
#pragma once

#include "platform/physics/Collider.h"

namespace dj {

class SphereCollider : public Collider {
  DJ_TYPE(SphereCollider, Collider)
 public:
  Vector3 center;        ///< m, local
  float radius = 0.5f;   ///< m

  Vector3 ClosestPoint(Vector3 position) const override;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;
};

}  // namespace dj
