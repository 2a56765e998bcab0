// IntersectionScript: a traffic-light cycle over a junction's stop zones. It opens one zone
// at a time for at least `wait` seconds and holds it green while AI cars are still in it;
// `maxGreen` caps that hold (so a stream of cars cannot keep the other roads waiting) and
// `clearance` keeps every zone red between phases while cars already past the stop line
// leave the junction.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class StopScript;

class IntersectionScript : public Component {
  DJ_TYPE(IntersectionScript, Component)
 public:
  std::vector<Ref<SceneObject>> stops;  ///< stop-zone objects in phase order (StopScript + the light's renderer)
  float wait = 5;                       ///< s of scaled time, minimum green
  /// s of scaled time a phase stays green at most, even with cars still in its zone; 0 (or
  /// anything not above `wait`): held until the zone is empty.
  float maxGreen = 0;
  /// s of scaled time with every zone red after each phase; 0: one frame.
  float clearance = 0;

  int index() const { return index_; }
  bool next() const { return next_; }
  /// The usable zones (entries with a StopScript), in phase order.
  const std::vector<Ref<StopScript>>& scripts() const { return scripts_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Sequence Cycle();
  void Light(size_t zone, bool green);
  int index_ = 0;
  bool next_ = true;
  bool cycling_ = false;
  std::vector<Ref<StopScript>> scripts_;
  std::vector<Ref<SceneObject>> lights_;
};

}  // namespace dj
