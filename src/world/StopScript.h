// StopScript: a trigger volume in front of a junction. While `stop` is set it holds the AI
// cars inside (brakes and pauses their checkpoint search); when cleared it lets them go.
// Closed by a light cycle (`Close`), it lets the cars already across the stop line drive
// on out of the junction.
// CheckerScript: closes a set of stop zones while an AI car is inside its own volume.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class CarAIController;

class StopScript : public Component {
  DJ_TYPE(StopScript, Component)
 public:
  bool stop = true;  ///< true: hold AI cars inside; false: let them go
  int priority = 0;  ///< AI-car contacts seen in the zone during the current physics step

  /// Sets `stop`; the cars inside that are already driving to a checkpoint beyond the
  /// zone's far end (past the stop line at the time of the next physics step) are not held
  /// until they leave. Used by the light cycle.
  void Close();
  /// True while `car` is one the last `Close` let through.
  bool LetThrough(const CarAIController* car) const;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool PastTheLine(const CarAIController& car) const;
  bool closing_ = false, marking_ = false;
  std::vector<Ref<CarAIController>> through_;  // reserved at start: no allocation per step
};

class CheckerScript : public Component {
  DJ_TYPE(CheckerScript, Component)
 public:
  std::vector<Ref<StopScript>> stopScripts;  ///< zones closed while an AI car is inside

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace dj
