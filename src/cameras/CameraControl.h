// CameraControl: a follow camera that eases towards a point behind and above its target
// each physics step, looks at the target, and swings that point round the target by the
// mouse's horizontal movement. It locks and hides the cursor as it starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class CameraControl : public Component {
  DJ_TYPE(CameraControl, Component)
 public:
  Ref<SceneObject> target;   ///< followed object; none: the camera stays where it is
  float smoothness = 5;      ///< 1/s: share of the remaining way covered per second
  float rotationSpeed = 2;   ///< degrees per "Mouse X" unit
  float distance = 5;        ///< m behind the target at the start
  float height = 2;          ///< m above the target

  /// Where the camera sits relative to the target (world axes), set before the first frame.
  Vector3 offset() const { return offset_; }

 public:  // lifecycle
  void Start() override;
  void FixedUpdate() override;

 private:
  Vector3 offset_;
};

}  // namespace dj
