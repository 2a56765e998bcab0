// STAND-IN, to be replaced: the vehicle controller of the vehicle package (src/vehicle)
// while that module has no build yet. It holds nothing: the level spawner only asks
// whether a spawned vehicle carries one. Compiled only while src/vehicle has no
// CMakeLists.txt (see src/flow/CMakeLists.txt); delete it when the real one builds.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class ZVK_CarControllerV4 : public Component {
  DJ_TYPE(ZVK_CarControllerV4, Component)
};

}  // namespace dj
