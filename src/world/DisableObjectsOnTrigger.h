// DisableObjectsOnTrigger: hides a set of objects for good when a tagged collider enters
// its trigger volume.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dj {

class DisableObjectsOnTrigger : public Component {
  DJ_TYPE(DisableObjectsOnTrigger, Component)
 public:
  std::vector<Ref<SceneObject>> objectsToDisable;  ///< empty entries are skipped
  std::string triggeringTag = "Player";

 public:  // lifecycle
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
