// STAND-IN, to be replaced: the vehicle package's scene manager, reduced to what the level
// spawner touches — the per-scene instance (found by type, or created on a new object
// named "ZVK_SceneManager") and its `activePlayerVehicle`. Compiled only while
// src/vehicle/ZVK_SceneManager.h does not exist (see src/flow/CMakeLists.txt).
#pragma once

#include "flow/VehicleLinks.h"  // the controller type
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicle/ZVK_Singleton.h"

namespace dj {

class ZVK_SceneManager : public Component, public ZVK_Singleton<ZVK_SceneManager> {
  DJ_TYPE(ZVK_SceneManager, Component)
 public:
  /// The vehicle the player drives; the spawner sets it right after spawning.
  Ref<ZVK_CarControllerV4> activePlayerVehicle;
};

}  // namespace dj
