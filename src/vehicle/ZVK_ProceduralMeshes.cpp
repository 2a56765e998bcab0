// ZVK_ProceduralMeshes: the resource loader of the sample vehicle's meshes.
#include "vehicle/ZVK_ProceduralMeshes.h"

#include "platform/render/Geometry.h"
#include "platform/render/Mesh.h"

namespace dj {

std::unique_ptr<Asset> ZVK_ProceduralMeshes::Load(std::string_view path) {
  std::unique_ptr<Mesh> mesh;
  if (path == "ZVK Assets/Meshes/Box") mesh = Geometry::Box({1, 1, 1});
  else if (path == "ZVK Assets/Meshes/Wheel") mesh = Geometry::Wheel(0.35f, 0.25f);
  if (!mesh) return nullptr;
  mesh->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return mesh;
}

void ZVK_ProceduralMeshes::Install() {
  static const bool installed = [] {
    Resources::AddLoader(&ZVK_ProceduralMeshes::Load);
    return true;
  }();
  (void)installed;
}

namespace {
// Installed with the vehicle module, before any template can name the meshes.
[[maybe_unused]] const bool kInstalled = (ZVK_ProceduralMeshes::Install(), true);
}  // namespace

}  // namespace dj
