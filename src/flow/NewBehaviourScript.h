// NewBehaviourScript: an empty component kept for the scenes that carry it (no fields;
// its before-first-frame and per-frame operations do nothing).
#pragma once

#include "platform/core/Component.h"

namespace dj {

class NewBehaviourScript : public Component {
  DJ_TYPE(NewBehaviourScript, Component)
 public:  // lifecycle
  void Start() override {}
};

}  // namespace dj
