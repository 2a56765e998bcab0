// BoxCollider: an oriented box.
#pragma once

#include "platform/physics/Collider.h"

namespace dj {

class BoxCollider : public Collider {
  DJ_TYPE(BoxCollider, Collider)
 public:
  Vector3 center;             ///< m, local
  Vector3 size{1, 1, 1};      ///< m, local edge lengths (scaled by the object's scale)

  Vector3 ClosestPoint(Vector3 position) const override;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;
};

}  // namespace dj
