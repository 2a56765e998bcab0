// MeshCollider: a collider made from triangles. Convex colliders use the hull of the vertices
// and may move with any body; non-convex ones are static triangle meshes (on a moving,
// non-kinematic body they fall back to the hull with one warning).
// The triangles come from code (SetMesh) or from a mesh asset named in a scene file:
//   {"type": "MeshCollider", "fields": {"sharedMesh": "@kit/ramp?width=4&length=6&height=1.5"}}
// Physics does not know the render module's Mesh type: any asset whose type declares the
// fields "vertices" (Vector3 list) and "triangles" (int list) will do, read through its
// reflection (the render Mesh declares both).
#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/physics/Collider.h"

namespace dj {

class MeshCollider : public Collider {
  DJ_TYPE(MeshCollider, Collider)
 public:
  bool convex = false;
  /// The mesh asset to collide with (copied when first needed and whenever another asset is
  /// assigned; call SetMesh or reassign after editing the asset's arrays in place). An asset
  /// without vertices and triangles logs one warning and gives an empty shape.
  Ref<Asset> sharedMesh;

  /// Copies the mesh (local vertices, and triangle indices in threes) and clears sharedMesh.
  /// Indices outside the vertex list and incomplete triangles are dropped with one warning.
  void SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
  const std::vector<Vector3>& vertices() const;
  const std::vector<int>& triangles() const;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;

 private:
  void Copy(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) const;
  /// Re-reads sharedMesh when another asset (or one of another size) was assigned.
  void SyncSharedMesh() const;
  // The shape; filled from sharedMesh lazily, hence mutable.
  mutable std::vector<Vector3> vertices_;
  mutable std::vector<int> triangles_;
  mutable uint32_t revision_ = 0;
  mutable const Asset* readAsset_ = nullptr;
  mutable uint32_t readGeneration_ = 0;
  mutable size_t readVertices_ = 0, readIndices_ = 0;
  mutable bool warned_ = false;
};

}  // namespace dj
