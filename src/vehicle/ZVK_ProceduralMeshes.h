// ZVK_ProceduralMeshes: simple package meshes made in code from the render module's
// procedural geometry and served by resource path, so scenes and templates can name them:
// "ZVK Assets/Meshes/Box" (a unit cube, scaled by its object) and
// "ZVK Assets/Meshes/Wheel" (a 0.35 m tyre, 0.25 m wide, axle along x). The sample car
// itself is built by the modelling kit (vehicle/models/SampleCarModel.h).
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Asset.h"

namespace dj {

class ZVK_ProceduralMeshes {
 public:
  /// The mesh for one of the paths above, or null for any other path.
  static std::unique_ptr<Asset> Load(std::string_view path);
  /// Adds Load to the Resources loaders (done once at start-up; later calls do nothing).
  static void Install();
};

}  // namespace dj
