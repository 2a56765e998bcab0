// ZVK_Octree: insertion with leaf splitting and the one-level nearest-vertex scan.
#include "damage/ZVK_Octree.h"

#include "platform/render/MeshFilter.h"

namespace dj {

// Sorts a mesh's vertices into boxes and searches them for the one nearest a point. Insertion
// walks down to a leaf, and a leaf that grows too full hands its vertices to eight children, so
// inner nodes hold none. The root's bounds must be set before the first split, as the child boxes
// are cut from them. After Clear the root is gone: inserts do nothing and a search returns zero.
ZVK_Octree::ZVK_Octree(MeshFilter& meshFilter) : root_(std::make_unique<ZVK_OctreeNode>()) {
  root_->meshFilter = &meshFilter;
  if (Mesh* mesh = meshFilter.sharedMesh.get() ? meshFilter.mesh() : nullptr) root_->bounds = mesh->bounds();
}

ZVK_Octree::ZVK_Octree(const Bounds& bounds) : root_(std::make_unique<ZVK_OctreeNode>()) { root_->bounds = bounds; }

void ZVK_Octree::Insert(Vector3 vertex) {
  if (root_) Insert(*root_, vertex, 0);
}

void ZVK_Octree::Insert(ZVK_OctreeNode& node, Vector3 vertex, int depth) {
  if (node.IsLeaf()) {
    node.vertices.push_back(vertex);
    // The 5001st vertex triggers the split. The depth limit ends the recursion when many vertices
    // share one position and would land in the same child each time.
    if (static_cast<int>(node.vertices.size()) > maxVerticesPerNode && depth < maxDepth) {
      Subdivide(node);
      std::vector<Vector3> moved;
      moved.swap(node.vertices);
      // The node now has children, so this call passes each vertex down instead of storing it here
      // again.
      for (const Vector3& v : moved) Insert(node, v, depth);
    }
    return;
  }
  for (ZVK_OctreeNode& child : *node.children) {
    if (child.bounds.Contains(vertex)) {
      Insert(child, vertex, depth + 1);
      // Stopping at the first match stores a vertex on a shared face only once.
      return;
    }
  }
  // Outside every child (a vertex outside the root's bounds): dropped.
}

void ZVK_Octree::Subdivide(ZVK_OctreeNode& node) {
  node.children = std::make_unique<std::array<ZVK_OctreeNode, 8>>();
  const Vector3 h = node.bounds.extents * 0.5f;
  // Each bit of k picks a side on one axis: k = 5 (binary 101) is +x, -y, +z. With parent extents
  // of 4, h is 2, so the centres lie 2 away and each child is 4 wide.
  for (int k = 0; k < 8; ++k) {
    Vector3 c = node.bounds.center;
    c.x += (k & 1) ? h.x : -h.x;
    c.y += (k & 2) ? h.y : -h.y;
    c.z += (k & 4) ? h.z : -h.z;
    (*node.children)[static_cast<size_t>(k)].bounds = Bounds(c, h * 2.0f);
  }
}

Vector3 ZVK_Octree::FindNearestVertex(Vector3 point) const {
  if (!root_) return Vector3{};
  Vector3 best{};
  float bestSq = std::numeric_limits<float>::infinity();
  auto scan = [&](const std::vector<Vector3>& list) {
    for (const Vector3& v : list) {
      // Squared distances keep the same order and save the square root.
      const float d = (v - point).sqrMagnitude();
      if (d < bestSq) {
        bestSq = d;
        best = v;
      }
    }
  };
  if (root_->IsLeaf()) {
    scan(root_->vertices);
  } else {
    // One level down only: children split again hold no vertices of their own.
    for (const ZVK_OctreeNode& child : *root_->children) scan(child.vertices);
  }
  return best;
}

void ZVK_Octree::Clear(ZVK_OctreeNode& node) {
  node.vertices.clear();
  if (node.children)
    for (ZVK_OctreeNode& c : *node.children) Clear(c);
  node.children.reset();
}

void ZVK_Octree::Clear() {
  if (root_) Clear(*root_);
  root_.reset();
}

}  // namespace dj
