// MeshCollider: a collider made from triangles given at run time. Convex colliders use the
// hull of the vertices and may move with any body; non-convex ones are static triangle meshes
// (on a moving, non-kinematic body they fall back to the hull with one warning).
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace dj {

class MeshCollider : public Collider {
  DJ_TYPE(MeshCollider, Collider)
 public:
  bool convex = false;

  /// Copies the mesh (local vertices, and triangle indices in threes). Indices outside the
  /// vertex list and incomplete triangles are dropped with one warning.
  void SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  uint32_t revision_ = 0;
};

}  // namespace dj
