// ZVK_ChangableWheels: the settings asset listing the wheel sets a vehicle can be fitted
// with (wheel-model templates), resource path "Customization/ZVK_ChangableWheels".
#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class SceneObject;

class ZVK_ChangableWheels : public Asset {
  DJ_TYPE(ZVK_ChangableWheels, Asset)
 public:
  static constexpr const char* kPath = "Customization/ZVK_ChangableWheels";
  struct ChangableWheels {
    DJ_RECORD(ChangableWheels)
    Ref<SceneObject> wheel;  ///< a wheel-model template (axle along x)
  };
  std::vector<ChangableWheels> wheels;

  /// The shared asset (an empty list registered in its place when the file is missing).
  static ZVK_ChangableWheels* Instance();
};

}  // namespace dj
