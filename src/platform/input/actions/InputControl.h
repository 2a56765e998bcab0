// InputControl: one device control named by a binding path ("key:W", "gamepad:leftStick/x",
// "joystick:button2", "mouse:delta"), parsed once and read every frame. 1D controls give
// their value in x; 2D controls give x right and y up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/core/math/Vector.h"

namespace dj {

struct InputControl {
  enum class Source : uint8_t {
    None, Key, MouseButton, MouseDelta, MouseScroll,
    GamepadButton, GamepadAxis, GamepadStick, GamepadDpad,
    JoystickAxis, JoystickButton, JoystickHat, JoystickStick,
  };

  Source source = Source::None;
  int index = 0;          ///< key code, button, axis, hat or stick (0 left, 1 right) index
  int8_t component = -1;  ///< −1 the whole 2D value, 0 x, 1 y
  int8_t half = 0;        ///< +1 / −1: only the positive / negative side, as 0..1
  uint8_t hatMask = 0;

  /// True for controls that give a 2D value (sticks, d-pad, mouse delta or scroll).
  bool is2D() const;
  /// Parses a binding path; the error names the part that is wrong.
  static Result<InputControl> Parse(std::string_view path);
  /// The current value from the input state (the largest over several pads or joysticks).
  Vector2 Read() const;
  /// False when no connected device has this control (no gamepad, no joystick with
  /// that axis); bindings to it then read nothing, so processors do not invent a value.
  bool available() const;
};

}  // namespace dj
