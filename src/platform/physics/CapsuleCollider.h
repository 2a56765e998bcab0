// CapsuleCollider: a capsule along one local axis; height is tip to tip.
#pragma once

#include "platform/physics/Collider.h"

namespace dj {

class CapsuleCollider : public Collider {
  DJ_TYPE(CapsuleCollider, Collider)
 public:
  Vector3 center;        ///< m, local
  float radius = 0.5f;   ///< m
  float height = 2.0f;   ///< m, tip to tip (at least 2 × radius)
  int direction = 1;     ///< axis: 0 x, 1 y, 2 z (other values read as y)

  Vector3 ClosestPoint(Vector3 position) const override;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;

 private:
  /// World segment between the two sphere centres and the world radius.
  void WorldSegment(Vector3& a, Vector3& b, float& r) const;
};

}  // namespace dj
