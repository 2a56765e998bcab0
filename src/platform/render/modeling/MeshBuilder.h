// MeshBuilder: the common workshop of the modelling kit's builders. A builder adds
// positions with UVs and triangles (clockwise from the front: cross(b - a, c - a) points
// out), then Finish turns them into a Mesh with normals smoothed by angle, vertex colours,
// tangents and bounds. BuildWithinBudget reruns a builder at lower detail until it fits.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/modeling/KitSettings.h"

namespace dj {

class MeshBuilder {
 public:
  /// Adds a vertex; returns its index.
  int Vertex(Vector3 position, Vector2 uv);
  /// Adds triangle a, b, c as given (front: cross(b - a, c - a)). Zero-area triangles (a
  /// collapsed pole or axis point) are dropped.
  void Tri(int a, int b, int c);
  /// Adds a, b, c with the order flipped when its front would face away from `facing`.
  void TriFacing(int a, int b, int c, Vector3 facing);
  /// Two triangles a-b-c and a-c-d.
  void Quad(int a, int b, int c, int d);
  /// Joins a grid of (nu + 1) × (nv + 1) vertices added row by row from `base` (u fastest):
  /// the front is cross(dP/du, dP/dv), or the other side with `flip`.
  void Grid(int base, int nu, int nv, bool flip = false);
  /// Fills a planar loop of vertex indices (any simple polygon, concave allowed) with
  /// triangles whose front faces `facing`.
  void Cap(const std::vector<int>& loop, Vector3 facing);

  int vertexCount() const { return static_cast<int>(positions_.size()); }
  Vector3 position(int i) const { return positions_[i]; }
  /// Offsets every vertex added from `first` on (places a part inside a larger build).
  void Translate(int first, Vector3 offset);

  /// The finished mesh: normals smoothed below `s.smoothAngle`, colour `s.color`.
  std::unique_ptr<Mesh> Finish(std::string_view name, const KitSettings& s) const;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector2> uvs_;
  std::vector<int> triangles_;
};

/// Runs `build(builder, detail)` with detail 1 (full) and, while the finished mesh has more
/// vertices than `s.vertexBudget`, again with lower detail (a builder scales each of its
/// segment counts by `detail`, never below its minimum). `estimate` is the vertex count
/// at detail 1, used to start low enough that nothing large is built first. Logs one
/// warning naming `name` when detail was lowered (or the least detail is still over).
std::unique_ptr<Mesh> BuildWithinBudget(std::string_view name, const KitSettings& s, double estimate,
                                        const std::function<void(MeshBuilder&, float detail)>& build);

/// `count` scaled by `detail`, rounded, at least `minimum` (the segment rule of builders).
int ScaledCount(int count, float detail, int minimum);

}  // namespace dj
