// MeshFilter: which mesh a MeshRenderer draws. `sharedMesh` is the asset; mesh() makes
// a per-object copy on first use so deformation changes only this object.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace dj {

class MeshFilter : public Component {
  DJ_TYPE(MeshFilter, Component)
 public:
  Ref<Mesh> sharedMesh;

  /// The instance copy of sharedMesh (made on first call and kept in sharedMesh).
  /// Null when there is no mesh. The copy is owned by this component.
  Mesh* mesh();
  /// Assigns an instance mesh (owned by the caller, like sharedMesh).
  void SetMesh(Mesh* m) { sharedMesh = m; }
  /// Takes ownership of a mesh built in code and uses it.
  Mesh* SetOwnedMesh(std::unique_ptr<Mesh> m);

 private:
  std::unique_ptr<Mesh> instance_;
};

}  // namespace dj
