// DecalProjector: a material projected onto the surfaces inside a box (painted markings,
// logos, skid patches). The box looks along its local +z; the triangles of the opaque
// renderers it overlaps (meshes, terrains: Renderer::SolidMesh) that face the projector are
// clipped to the box and become the decal's own mesh, textured by where they lie across the
// box (u along x, v along y) and lifted a little along the surface normals. The mesh is
// rebuilt only when the box, a receiver's pose or mesh, or the set of receivers changes.
#pragma once

#include <cstdint>

#include "platform/core/EnumNames.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace dj {

class DecalProjector : public Renderer {
  DJ_TYPE(DecalProjector, Renderer)
 public:
  enum class ScaleMode { ScaleInvariant, InheritFromHierarchy };

  Vector3 size{1, 1, 1};        ///< box width, height and depth (m), along local x, y, z
  Vector3 pivot{0, 0, 0.5f};    ///< box centre relative to the object (m)
  float drawDistance = 1000;    ///< m from the camera beyond which it is not drawn
  ScaleMode scaleMode = ScaleMode::ScaleInvariant;
  /// Degrees between a surface's normal and the direction back to the projector beyond which
  /// the surface receives nothing (walls beside a road marking).
  float maxAngle = 80;
  /// m the decal is lifted off its receivers along their normals (against depth fighting).
  float surfaceOffset = 0.01f;
  /// Vertex budget of the decal mesh; triangles past it are left out (one warning).
  static constexpr int kMaxVertices = 16384;

  Bounds bounds() const override;
  bool hasBounds() const override { return true; }
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  void OnEnable() override;

  /// Brings the decal mesh up to date with the box and its receivers and returns it (world
  /// space). Rendering calls it; cheap when nothing moved (allocation-free then).
  const Mesh& UpdateGeometry();
  /// Times the mesh was rebuilt.
  int rebuildCount() const { return rebuilds_; }

 private:
  Matrix4x4 BoxMatrix() const;
  uint64_t ReceiverSignature(const Matrix4x4& box, const Bounds& boxBounds) const;
  void Rebuild(const Matrix4x4& box, const Bounds& boxBounds);
  Mesh mesh_;
  uint64_t signature_ = 0;
  int rebuilds_ = 0;
  bool warned_ = false;
};

DJ_ENUM(DecalProjector::ScaleMode, "ScaleInvariant", "InheritFromHierarchy");

}  // namespace dj
