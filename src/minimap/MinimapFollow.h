// Camera followers of the minimap, after all frame updates so they see the vehicle's final
// pose of the frame. MinimapFollow keeps the camera's own rotation (a north-up map);
// MinimapController turns it with the target's heading. Transforms are given as their objects.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class MinimapFollow : public Component {
  DJ_TYPE(MinimapFollow, Component)
 public:
  Ref<SceneObject> target;
  Vector3 offset{0, 50, 0};  ///< m from the target
  void SetTarget(SceneObject* t) { target = t; }
  void LateUpdate() override;
};

class MinimapController : public Component {
  DJ_TYPE(MinimapController, Component)
 public:
  Vector3 offset{0, 50, 0};
  void SetTarget(SceneObject* t) { target_ = t; }
  SceneObject* target() const { return target_.get(); }
  void LateUpdate() override;

 private:
  Ref<SceneObject> target_;
};

}  // namespace dj
