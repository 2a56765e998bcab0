// ZVK_Octree: a small octree over one mesh's vertices (mesh-local space) that answers the
// vertex nearest to a point, so that a collision skips meshes far from its contact. Leaves
// hold up to 5000 vertices; a fuller leaf splits into eight. Built once per mesh, on the
// first collision that reaches it, from the undamaged vertices.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Vector.h"

namespace dj {

class MeshFilter;

struct ZVK_OctreeNode {
  Ref<MeshFilter> meshFilter;  ///< set on the root only
  Bounds bounds;
  std::vector<Vector3> vertices;
  std::unique_ptr<std::array<ZVK_OctreeNode, 8>> children;
  bool IsLeaf() const { return children == nullptr; }
};

class ZVK_Octree {
 public:
  static constexpr int maxDepth = 20;
  static constexpr int maxVerticesPerNode = 5000;

  ZVK_Octree() = default;
  /// The root spans the mesh's bounds (an empty root without a mesh).
  explicit ZVK_Octree(MeshFilter& meshFilter);
  /// A root over `bounds` (for meshes given as plain vertex arrays).
  explicit ZVK_Octree(const Bounds& bounds);

  void Insert(Vector3 vertex);
  /// The nearest inserted vertex (strictly nearer replaces, so the first of equals wins);
  /// zero when there is none.
  Vector3 FindNearestVertex(Vector3 point) const;
  void Clear();

  ZVK_OctreeNode* root() const { return root_.get(); }

 private:
  static void Insert(ZVK_OctreeNode& node, Vector3 vertex, int depth);
  static void Subdivide(ZVK_OctreeNode& node);
  static void Clear(ZVK_OctreeNode& node);
  std::unique_ptr<ZVK_OctreeNode> root_;
};

/// The damage record's octrees, one slot per mesh filter (an empty slot until built).
struct ZVK_DamageOctrees {
  std::vector<std::unique_ptr<ZVK_Octree>> slots;
};

}  // namespace dj
