// ZadaRidivo_CameraMove: a free-flying camera for looking round a scene. The mouse turns
// it (pitch limited to ±90°), the movement axes fly it along its view and to the side
// (Shift fast, Ctrl slow), Q and E climb and sink, F switches it on and off.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class ZadaRidivo_CameraMove : public Component {
  DJ_TYPE(ZadaRidivo_CameraMove, Component)
 public:
  float cameraSensitivity = 90;  ///< degrees per second per mouse-axis unit
  float climbSpeed = 4;          ///< m/s for Q and E
  float normalMoveSpeed = 10;    ///< m/s at full axis
  float slowMoveFactor = 0.25f;  ///< speed factor while Ctrl is held
  float fastMoveFactor = 3;      ///< speed factor while Shift is held
  bool showCursor = true;        ///< false locks the cursor at the start

  // State.
  float rotationX = 0;  ///< degrees of yaw
  float rotationY = 0;  ///< degrees of pitch up, −90..90
  bool isActive = true;

 public:  // lifecycle
  void Start() override;
  void Update() override;
};

}  // namespace dj
