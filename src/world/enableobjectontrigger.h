// enableobjectontrigger: shows a set of objects when a tagged collider enters its trigger
// volume.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dj {

class enableobjectontrigger : public Component {
  DJ_TYPE(enableobjectontrigger, Component)
 public:
  std::vector<Ref<SceneObject>> objectsToEnable;  ///< empty entries are skipped
  std::string triggeringTag = "Player";

 public:  // lifecycle
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
