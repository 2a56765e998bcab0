// BarricadeController: a barrier arm that swings open when a tagged collider enters its
// trigger volume, stays open for a while and swings shut again. Entries during a cycle
// are ignored. One cycle lasts 1/openSpeed + openTime + 1/openSpeed seconds (3 s with
// the defaults), rounded up to whole frames.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace dj {

class BarricadeController : public Component {
  DJ_TYPE(BarricadeController, Component)
 public:
  Ref<SceneObject> barricade;         ///< the moving arm; none: the cycle runs without moving anything
  Vector3 openRotation{0, 0, -90};    ///< local Euler angles (degrees) of the open arm (absolute)
  float openSpeed = 2;                ///< share of a swing per second (2: half a second per swing)
  float openTime = 2;                 ///< s the arm stays open (scaled time)
  std::string triggerTag = "Player";  ///< tag of the colliders that open it

  // State.
  Quaternion closedRot{};  ///< the arm's local rotation before the first frame
  Quaternion openRot{};
  bool isOpening = false;  ///< true for the whole cycle
  bool isClosing = false;

 public:  // lifecycle
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Sequence OpenThenClose();
};

}  // namespace dj
