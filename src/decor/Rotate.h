// Rotate: spins its object about its own up axis.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class Rotate : public Component {
  DJ_TYPE(Rotate, Component)
 public:
  float speed = 0;  ///< degrees per second (positive: clockwise seen from above)

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
