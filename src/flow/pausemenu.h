// pausemenu: an empty component kept for the scenes that carry it (no fields, and its
// before-first-frame and per-frame operations do nothing).
#pragma once

#include "platform/core/Component.h"

namespace dj {

class pausemenu : public Component {
  DJ_TYPE(pausemenu, Component)
 public:  // lifecycle
  void Start() override {}
};

}  // namespace dj
