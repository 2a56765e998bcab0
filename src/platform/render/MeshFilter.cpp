// MeshFilter: the shared mesh and the per-object instance copy.
#include "platform/render/MeshFilter.h"

#include "platform/core/Reflect.h"

namespace dj {

// Gives an object its own copy of a shared mesh on request, storing it in sharedMesh too, so later
// reads of that field see the copy.
DJ_REGISTER(MeshFilter) { t.Field("sharedMesh", &MeshFilter::sharedMesh); }

Mesh* MeshFilter::mesh() {
  Mesh* cur = sharedMesh.get();
  if (!cur) return nullptr;
  // Already the private copy, so repeated calls keep earlier edits.
  if (cur == instance_.get()) return cur;
  instance_ = std::make_unique<Mesh>(*cur);
  sharedMesh = instance_.get();
  return instance_.get();
}

Mesh* MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> m) {
  instance_ = std::move(m);
  sharedMesh = instance_.get();
  return instance_.get();
}

}  // namespace dj
