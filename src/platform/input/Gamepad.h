// Gamepad: the state of one game controller recognised through SDL's controller
// mappings, read once a frame. Sticks are −1..1 with y up; triggers 0..1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math/Vector.h"

namespace dj {

struct Gamepad {
  /// Same order as SDL's controller buttons (south = A on a pad of that layout).
  enum class Button : uint8_t {
    South, East, West, North, Back, Guide, Start, LeftStickPress, RightStickPress,
    LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
  };
  enum class Axis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
  static constexpr int kButtonCount = static_cast<int>(Button::Count);
  static constexpr int kAxisCount = static_cast<int>(Axis::Count);

  /// Process-unique device id (SDL's instance id).
  int32_t id = -1;
  std::string name;
  float axes[kAxisCount] = {};
  bool buttons[kButtonCount] = {};
  uint32_t pressedThisFrame = 0;   ///< bit per button
  uint32_t releasedThisFrame = 0;  ///< bit per button

  float GetAxis(Axis a) const { return axes[static_cast<int>(a)]; }
  bool GetButton(Button b) const { return buttons[static_cast<int>(b)]; }
  bool GetButtonDown(Button b) const { return (pressedThisFrame >> static_cast<int>(b)) & 1u; }
  bool GetButtonUp(Button b) const { return (releasedThisFrame >> static_cast<int>(b)) & 1u; }
  Vector2 leftStick() const { return {axes[0], axes[1]}; }
  Vector2 rightStick() const { return {axes[2], axes[3]}; }
  /// The d-pad as a vector: x right, y up, each −1, 0 or 1.
  Vector2 dpad() const {
    return {float(GetButton(Button::DpadRight)) - float(GetButton(Button::DpadLeft)),
            float(GetButton(Button::DpadUp)) - float(GetButton(Button::DpadDown))};
  }
};

}  // namespace dj
