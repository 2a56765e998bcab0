// RectMask2D: clips what its children draw, and where they can be hit, to its rect.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class RectMask2D : public Component {
  DJ_TYPE(RectMask2D, Component)
 public:
};

}  // namespace dj
