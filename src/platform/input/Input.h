// Input: the static facade the game reads devices through: keyboard, mouse, touches,
// legacy axes, text typed this frame, tilt sensors, game controllers and joysticks
// (racing wheels) and rumble. State changes once a frame, in InputModule::BeginFrame.
// Positions are pixels with the origin at the bottom-left of the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace dj {

/// One editing step for text fields, in the order typed this frame.
struct TextEdit {
  enum class Kind { Text, Key };
  Kind kind = Kind::Text;
  std::string text;            ///< Kind::Text: UTF-8
  KeyCode key = KeyCode::None; ///< Kind::Key: a key press (auto-repeats included)
  bool shift = false, control = false;
};

class Input {
 public:
  // Keyboard.
  /// Held now.
  static bool GetKey(KeyCode key);
  /// Went down during this frame (auto-repeat does not count).
  static bool GetKeyDown(KeyCode key);
  /// Went up during this frame.
  static bool GetKeyUp(KeyCode key);
  /// By SDL key name ("W", "Left Shift"). An unknown name logs one error and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  // Mouse. Buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  /// Pixels moved this frame (y up).
  static Vector2 mouseDelta();
  /// Wheel steps this frame: y up/away from the user, x right.
  static Vector2 mouseScrollDelta();
  static bool mousePresent();

  /// Legacy axes: "Horizontal" and "Vertical" (−1..1 from the arrows and A/D, W/S, and
  /// the first gamepad's left stick; smoothed at 3 units/s, snapping through zero),
  /// "Mouse X"/"Mouse Y" (mouse pixels this frame × 0.1), "Mouse ScrollWheel"
  /// (wheel steps × 0.1). An unknown name logs one error (once) and reads 0.
  static float GetAxis(std::string_view name);
  /// As GetAxis without smoothing (keys give −1, 0 or 1).
  static float GetAxisRaw(std::string_view name);

  // Touch.
  static int touchCount();
  /// Touches in the order they began. Out of range gives a default Touch (one error line).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported();

  // Text typed this frame.
  static const std::string& inputString();
  static const std::vector<TextEdit>& textEdits();
  /// Asks the platform for text events (on-screen keyboard on a phone). Typed text is
  /// always delivered when a window has focus; this only matters on touch devices.
  static void StartTextInput();
  static void StopTextInput();

  // Tilt sensors. Absent on a desktop; tests may simulate them (InputInjector).
  static bool accelerometerPresent();
  static bool gyroscopePresent();
  /// Starts or stops accelerometer readings (no effect when absent).
  static void SetAccelerometerEnabled(bool enabled);
  static bool accelerometerEnabled();
  /// Acceleration in g along the device's axes; zero when absent or disabled.
  static Vector3 acceleration();
  static void SetGyroEnabled(bool enabled);
  static bool gyroEnabled();
  /// Rotation rate in radians per second; zero when absent or disabled.
  static Vector3 rotationRate();

  // Controllers, in connection order. Indices shift when a device is unplugged.
  static int gamepadCount();
  /// Null when out of range.
  static const Gamepad* GetGamepad(int index);
  static int joystickCount();
  static const Joystick* GetJoystick(int index);
  /// Vibrates gamepad `index` (low and high frequency motors 0..1) for `seconds`.
  /// False when the pad is absent or cannot rumble.
  static bool RumbleGamepad(int index, float low, float high, float seconds);
  static bool RumbleJoystick(int index, float low, float high, float seconds);
  /// Raised after a controller or joystick is connected or disconnected.
  static StaticEvent<> devicesChanged;

  /// The input frame counter (advances in every InputModule::BeginFrame).
  static int64_t frame();
};

}  // namespace dj
