// Joystick: a raw joystick without a controller mapping (racing wheels, pedals, flight
// sticks), read once a frame. Axes are −1..1 as the device reports them (SDL's sign:
// y positive down). Buttons are indexed from 0 here; binding paths number them from 1.
#pragma once

#include <cstdint>
#include <string>

namespace dj {

struct Joystick {
  static constexpr int kMaxAxes = 16;
  static constexpr int kMaxButtons = 32;
  static constexpr int kMaxHats = 4;
  /// Hat bits (SDL's): combine for diagonals.
  enum Hat : uint8_t { kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8 };

  int32_t id = -1;  ///< process-unique device id (SDL's instance id)
  std::string name;
  int axisCount = 0, buttonCount = 0, hatCount = 0;
  float axes[kMaxAxes] = {};
  bool buttons[kMaxButtons] = {};
  uint8_t hats[kMaxHats] = {};
  uint32_t pressedThisFrame = 0;  ///< bit per button

  float GetAxis(int i) const { return i >= 0 && i < kMaxAxes ? axes[i] : 0.0f; }
  bool GetButton(int i) const { return i >= 0 && i < kMaxButtons && buttons[i]; }
  uint8_t GetHat(int i) const { return i >= 0 && i < kMaxHats ? hats[i] : 0; }
};

}  // namespace dj
