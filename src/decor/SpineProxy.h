// SpineProxy: makes a bone follow this proxy object's rotation. The offset between the two
// is taken when the proxy is created; after every frame's updates the bone's world
// rotation becomes the proxy's times that offset.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Quaternion.h"

namespace dj {

class SpineProxy : public Component {
  DJ_TYPE(SpineProxy, Component)
 public:
  Ref<SceneObject> originalSpine;  ///< the bone; none: nothing happens

  // State.
  Quaternion rotationOffset{};  ///< inverse(own rotation) × bone rotation at creation

 public:  // lifecycle
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace dj
