// InputInjector: synthetic input for tests, tools and InputScript. Every call queues an
// InputEvent that the next InputModule::BeginFrame handles exactly like one from a real
// device. Positions are pixels with the origin at the bottom-left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/math/Vector.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace dj {

class InputInjector {
 public:
  static void Push(InputEvent event);

  static void KeyDown(KeyCode key, bool repeat = false);
  static void KeyUp(KeyCode key);
  /// By SDL key name; false (nothing queued) for an unknown name.
  static bool Key(std::string_view sdlName, bool down);
  static void Text(std::string utf8);

  /// Moves the mouse to `position`.
  static void PointerMove(Vector2 position);
  /// Moves the mouse to `position`, then presses or releases `button` (0 left, 1 right, 2 middle).
  static void PointerButton(int button, bool down, Vector2 position);
  /// Relative mouse motion without a position change (a locked cursor).
  static void MouseMotion(Vector2 deltaPixels);
  static void Scroll(Vector2 steps);

  /// A finger event; `id` is any number naming the finger while it is down.
  static void Touch(int64_t id, Touch::Phase phase, Vector2 position);

  static void Focus(bool focused);
  static void Pause(bool paused);
  static void Resize(int width, int height);
  static void Quit();

  /// Holds an action's value until changed (a virtual control bound to every action of
  /// that name, "Throttle" or "Vehicle/Throttle"). 0 releases it.
  static void ActionValue(std::string action, float value);
  static void ActionValue(std::string action, Vector2 value);

  /// Pretends the device has (or lacks) tilt sensors; readings then come from below.
  static void SimulateSensors(bool accelerometer, bool gyroscope);
  static void Acceleration(Vector3 g);
  static void RotationRate(Vector3 radiansPerSecond);
};

}  // namespace dj
