// StopScript: a trigger volume in front of a junction. While `stop` is set it holds the AI
// cars inside (brakes and pauses their checkpoint search); when cleared it lets them go.
// CheckerScript: closes a set of stop zones while an AI car is inside its own volume.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class StopScript : public Component {
  DJ_TYPE(StopScript, Component)
 public:
  bool stop = true;  ///< true: hold AI cars inside; false: let them go
  int priority = 0;  ///< AI-car contacts seen in the zone during the current physics step

  void FixedUpdate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

class CheckerScript : public Component {
  DJ_TYPE(CheckerScript, Component)
 public:
  std::vector<Ref<StopScript>> stopScripts;  ///< zones closed while an AI car is inside

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace dj
