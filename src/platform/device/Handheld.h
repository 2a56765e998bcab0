// Handheld: the device's short default vibration. On a desktop it goes to a controller
// rumble hook the input module installs; without one it does nothing.
#pragma once

#include <functional>

namespace dj {

class Handheld {
 public:
  /// One short vibration (the input module's rumble, about a fifth of a second).
  static void Vibrate();
  /// Installed by the input module (e.g. a gamepad rumble); empty removes it.
  static void SetVibrationHook(std::function<void()> hook);
  /// Calls of Vibrate since start or the last ResetVibrationCount (tests).
  static int vibrationCount();
  static void ResetVibrationCount();
};

}  // namespace dj
