// Mesh: triangle geometry asset (positions, normals, 4D tangents, colours, uvs and a
// triangle index list) with its bounds. Static or rebuilt every frame (skid marks):
// any change bumps version() and the backend re-uploads before the next draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"

namespace dj {

/// A range of a mesh's triangle list drawn with one material. Sub-mesh i is drawn with the
/// renderer's material min(i, materialCount-1).
struct SubMesh {
  int indexStart = 0;  ///< first index into `triangles` (a multiple of 3)
  int indexCount = 0;  ///< number of indices (a multiple of 3)
};

class Mesh : public Asset {
  DJ_TYPE(Mesh, Asset)
 public:
  Mesh();
  /// A copy of another mesh's data (the instance copy of MeshFilter::mesh()).
  Mesh(const Mesh& other);
  ~Mesh() override;

  // Data. Per-vertex arrays are optional except vertices; a present array must match
  // the vertex count (a mismatched one is ignored at draw time, with one warning).
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;  ///< xyz direction, w handedness (±1)
  std::vector<Color> colors;      ///< multiplies the material colour; alpha used as intensity by skid marks
  std::vector<Vector2> uv;
  std::vector<int> triangles;     ///< three vertex indices per triangle, clockwise from the front
  /// Parts drawn with their own material each; empty: the whole triangle list is one part
  /// drawn with material 0.
  std::vector<SubMesh> subMeshes;

  /// Readable meshes keep their CPU arrays; the game checks this before reading.
  bool isReadable = true;
  /// Hint that the mesh changes often (rebuilt with a streaming buffer).
  bool dynamic = false;

  void Clear();
  /// Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  /// Tangents from uvs and normals (for completeness; the lit shader does not need them).
  void RecalculateTangents();
  /// Call after editing the arrays directly (setters below call it themselves).
  void MarkChanged() { ++version_; }

  void SetVertices(std::vector<Vector3> v) { vertices = std::move(v); MarkChanged(); }
  void SetTriangles(std::vector<int> t) { triangles = std::move(t); MarkChanged(); }

  /// Local-space bounds as last recalculated.
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  uint32_t version() const { return version_; }

  /// Appends another mesh transformed by `m` (procedural building). Two unsplit meshes stay
  /// one part. Otherwise parts stay consistent: a mesh with N parts appends N parts, an
  /// unsplit one appends one, and this mesh's own unsplit triangles become part 0.
  void Append(const Mesh& other, const Matrix4x4& m);
  /// Appends `other` transformed by `m` as one new part (all of its triangles in one sub-mesh),
  /// for merging meshes drawn with different materials. Returns the new part's index.
  int AppendPart(const Mesh& other, const Matrix4x4& m);
  /// Number of parts: subMeshes.size(), or 1 for an unsplit mesh with triangles (0 if empty).
  int partCount() const;

  /// A coarser stand-in for drawing far away (MeshLod): `level` 1 or 2; this mesh itself at
  /// level 0, below MeshLod::kMinTriangles, or when clustering would gain little. Built on
  /// first use (not a per-frame cost) and again after the mesh changed; copies start without.
  /// With `build` false a level not built yet is not built now: the next finer one that is
  /// (or this mesh) stands in, and `*wanted` (if given) is set when a build was skipped.
  const Mesh& Lod(int level, bool build = true, bool* wanted = nullptr) const;

 private:
  struct LodCache;
  Bounds bounds_{};
  uint32_t version_ = 1;
  mutable std::unique_ptr<LodCache> lods_;
};

}  // namespace dj
