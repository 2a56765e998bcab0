// CheckpointScript: a trigger volume on a traffic lane. A car driving to it gets its speed
// limit and its next checkpoint: a random successor, or for a taxi the next entry of its
// route (the route's last entry stops it).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class CheckpointScript : public Component {
  DJ_TYPE(CheckpointScript, Component)
 public:
  int speedLimit = 0;                           ///< km/h given to an arriving car; −1 keeps its own
  std::vector<Ref<SceneObject>> nextCheckpoints;  ///< successors (objects with CheckpointScript)

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
