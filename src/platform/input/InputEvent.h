// InputEvent: one input happening, queued until the next frame's input step. Real
// devices (through the SDL backend) and injected input (tests, InputScript) both enter
// the same queue, so the rest of the engine cannot tell them apart.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math/Vector.h"
#include "platform/input/KeyCode.h"

namespace dj {

struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,        ///< key, repeat
    KeyUp,          ///< key
    Text,           ///< text (UTF-8)
    PointerMove,    ///< position; delta when hasDelta (else from the last position)
    PointerButton,  ///< button (0 left, 1 right, 2 middle), down, position
    Scroll,         ///< delta: wheel steps, x right, y up (away from the user)
    TouchBegan,     ///< touchId, position
    TouchMoved,     ///< touchId, position
    TouchEnded,     ///< touchId, position
    TouchCanceled,  ///< touchId
    Focus,          ///< down = focused
    Pause,          ///< down = paused
    Resize,         ///< width, height (drawable pixels)
    Quit,
    ActionValue,    ///< text = action name ("Throttle" or "Vehicle/Throttle"), value
    Acceleration,   ///< value: g (x, y, z as the device reports)
    RotationRate,   ///< value: rad/s
    SensorPresence, ///< down = accelerometer present, repeat = gyroscope present (simulated sensors)
  };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  bool repeat = false;
  bool down = false;
  bool hasDelta = false;
  int button = 0;
  int64_t touchId = 0;
  int width = 0, height = 0;
  Vector2 position;  ///< pixels, origin bottom-left
  Vector2 delta;
  Vector3 value;
  std::string text;
};

}  // namespace dj
