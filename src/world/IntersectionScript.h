// IntersectionScript: a traffic-light cycle over a junction's stop zones. It opens one zone
// at a time for at least `wait` seconds, holds it green while AI cars are still in it, then
// closes it and opens the next (no all-red interval).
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
