// Touch: one finger on the screen as the game reads it for a frame.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"

namespace dj {

struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };

  /// Small id, stable while the finger stays down: the lowest id not in use when it began.
  int fingerId = 0;
  Vector2 position;       ///< pixels, origin bottom-left
  Vector2 deltaPosition;  ///< pixels moved since the previous frame
  /// Where the finger went down (pixels).
  Vector2 pressPosition;
  Phase phase = Phase::Began;
  /// Unscaled seconds since the finger last moved (0 on the frame it moves).
  float deltaTime = 0;
  int tapCount = 1;
};

DJ_ENUM(Touch::Phase, "Began", "Moved", "Stationary", "Ended", "Canceled");

}  // namespace dj
