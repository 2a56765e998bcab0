// ZVK_ProceduralMeshes: the sample vehicle's meshes made in code from the render module's
// procedural geometry and served by resource path, so vehicle templates can name them:
// "ZVK Assets/Meshes/Box" (a unit cube, scaled by its object) and
// "ZVK Assets/Meshes/Wheel" (a 0.35 m tyre, 0.25 m wide, axle along x).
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
