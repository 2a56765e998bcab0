// TerrainCollider: the height field of a TerrainData, placed with its corner at the object's
// position (x and z grow along the world axes; rotation and scale of the object are ignored).
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/TerrainData.h"

namespace dj {

class TerrainCollider : public Collider {
  DJ_TYPE(TerrainCollider, Collider)
 public:
  Ref<TerrainData> terrainData;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;
};

}  // namespace dj
