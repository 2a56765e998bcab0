// CanvasGroup: fades and gates a whole subtree: alpha multiplies into every graphic below;
// interactable false makes selectables below non-interactable; blocksRaycasts false lets
// pointers pass through the subtree to whatever lies underneath.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class CanvasGroup : public Component {
  DJ_TYPE(CanvasGroup, Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Start fresh here instead of combining with groups above.
  bool ignoreParentGroups = false;

  /// The groups from this object up: combined alpha, interactable and blocking.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const SceneObject* object);
};

}  // namespace dj
