// MeshOps: operations on finished meshes: normals smoothed by angle (hard edges split),
// vertex colours, and merging parts into one mesh with a sub-mesh per material.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace dj {

/// One piece of a merge: a mesh placed by `transform`, drawn with material slot `material`.
struct MergePart {
  const Mesh* mesh = nullptr;
  Matrix4x4 transform = Matrix4x4::identity();
  int material = 0;  ///< material slot (0..); parts with the same slot share one sub-mesh
};

struct MeshOps {
  /// Recomputes normals: faces meeting at less than `angleDegrees` (at a shared position,
  /// also across UV seams) share an area-weighted normal; sharper edges get a vertex per
  /// side. Keeps UVs, colours and sub-meshes; tangents are dropped (recalculate after).
  static void SmoothNormals(Mesh& mesh, float angleDegrees);
  /// Moves every vertex by `m` (normals and tangents with it; a mirroring matrix also
  /// flips the winding so fronts stay fronts), then recalculates the bounds.
  static void Transform(Mesh& mesh, const Matrix4x4& m);
  /// Sets every vertex colour to `color`.
  static void Paint(Mesh& mesh, Color color);
  /// Sets the vertex colour of the vertices used by sub-mesh `part` (the whole mesh when it
  /// has no sub-meshes and part is 0). Other vertices keep theirs (white when none).
  static void PaintPart(Mesh& mesh, int part, Color color);
  /// One mesh of all parts, sub-mesh i holding the triangles of every part with material i
  /// (slots no part uses are empty sub-meshes, so slot numbers stay material numbers).
  /// Parts without a mesh are skipped.
  static std::unique_ptr<Mesh> Merge(const std::vector<MergePart>& parts, std::string_view name = "Merged");
};

}  // namespace dj
