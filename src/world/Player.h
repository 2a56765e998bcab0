// Player: a simple keyboard mover: drives its object along its own forward axis with the
// "Vertical" input axis and turns it about its own up axis with "Horizontal".
#pragma once

#include "platform/core/Component.h"

namespace dj {

class Player : public Component {
  DJ_TYPE(Player, Component)
 public:
  float moveSpeed = 20;      ///< m/s at full axis
  float rotationSpeed = 30;  ///< degrees per second at full axis

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
