// MeshRenderer: world bounds of the filter's mesh.
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace dj {

// Looks up the object's MeshFilter on each call and pairs its mesh with the object's transform. No
// mesh is cached here, so a mesh swapped on the filter is picked up by the next call.
DJ_REGISTER(MeshRenderer) {}

Mesh* MeshRenderer::GetMesh() const {
  auto* f = gameObject()->GetComponent<MeshFilter>();
  return f ? f->sharedMesh.get() : nullptr;
}

bool MeshRenderer::hasBounds() const {
  Mesh* m = GetMesh();
  return m && !m->vertices.empty();
}

// The geometry does not depend on the view, so the scratch mesh stays untouched. Without a mesh,
// localToWorld is not written.
const Mesh* MeshRenderer::CameraGeometry(const Camera&, Matrix4x4& localToWorld, Mesh&) {
  Mesh* m = GetMesh();
  if (!m) return nullptr;
  localToWorld = transform().localToWorldMatrix();
  return m;
}

const Mesh* MeshRenderer::SolidMesh(Matrix4x4& localToWorld) const {
  Mesh* m = GetMesh();
  if (!m) return nullptr;
  localToWorld = transform().localToWorldMatrix();
  return m;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = GetMesh();
  if (!m || m->vertices.empty()) return Renderer::bounds();
  // Uses the mesh's stored box, which is only as fresh as its last recalculation.
  return LocalToWorldBounds(m->bounds(), transform().localToWorldMatrix());
}

}  // namespace dj
