// STAND-IN, to be replaced: the minimap camera that follows a target's position, reduced
// to its `target` and `offset`; it does not move anything. Compiled only while src/minimap
// has no MinimapFollow (see src/flow/CMakeLists.txt).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class MinimapFollow : public Component {
  DJ_TYPE(MinimapFollow, Component)
 public:
  Ref<SceneObject> target;       ///< the transform followed (given as its object)
  Vector3 offset{0, 50, 0};      ///< m above the target
  void SetTarget(SceneObject* t) { target = t; }
};

}  // namespace dj
