// MeshRenderer: draws its object's MeshFilter mesh, one material per submesh slot
// (this renderer's meshes have one submesh, so the first slot is used for all of it and
// further slots draw the mesh again as extra passes).
#pragma once

#include "platform/render/Renderer.h"

namespace dj {

class Mesh;

class MeshRenderer : public Renderer {
  DJ_TYPE(MeshRenderer, Renderer)
 public:
  /// The mesh from the MeshFilter on this object, or null.
  Mesh* GetMesh() const;
  Bounds bounds() const override;
  bool hasBounds() const override;
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  const Mesh* SolidMesh(Matrix4x4& localToWorld) const override;
};

}  // namespace dj
