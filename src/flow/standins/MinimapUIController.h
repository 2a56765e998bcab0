// STAND-IN, to be replaced: the minimap's icon controller, reduced to the player
// transform the level spawner hands it. Compiled only while src/minimap has no
// MinimapUIController (see src/flow/CMakeLists.txt).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class MinimapUIController : public Component {
  DJ_TYPE(MinimapUIController, Component)
 public:
  /// Stores the transform (given as its object) the map turns and centres on.
  void SetPlayer(SceneObject* playerTransform) { player = playerTransform; }
  SceneObject* Player() const { return player.get(); }

 private:
  Ref<SceneObject> player;
};

}  // namespace dj
