// DisableTemporarily: hides a set of objects for a few seconds (scaled time), then shows
// them again. DisableAllForSeconds is bound to a control or scene event.
//
// Guard: when the list hides this component's own object (or one above it), a wait owned
// by this component would end with it and the objects would stay hidden. The wait then
// runs on a small restorer object of the same scene instead, which shows the objects
// again and removes itself; the same holds when this component is already inactive.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace dj {

class DisableTemporarily : public Component {
  DJ_TYPE(DisableTemporarily, Component)
 public:
  std::vector<Ref<SceneObject>> objectsToDisable;  ///< empty entries are skipped
  float disableDuration = 3;                       ///< s (scaled) until they come back

  /// Hides every listed object now and shows them again after disableDuration.
  void DisableAllForSeconds();

  /// Name of the restorer object made when this component cannot keep the wait itself.
  static constexpr const char* kRestorerName = "DisableTemporarily Restorer";
};

/// The restorer behind DisableTemporarily's guard: waits, shows the objects, goes away.
class DisableTemporarilyRestorer : public Component {
  DJ_TYPE(DisableTemporarilyRestorer, Component)
 public:
  // State.
  std::vector<Ref<SceneObject>> objectsToEnable;
  float remaining = 0;  ///< s of the wait when it began

  void Begin(std::vector<Ref<SceneObject>> objects, float seconds);

 private:
  Sequence Restore();
};

}  // namespace dj
