// Binding paths to device controls, and reading them from the input state.
#include "platform/input/actions/InputControl.h"

#include <charconv>
#include <cmath>

#include "platform/input/InputSystem.h"

namespace dj {

namespace {

// Accepts a number only when it fills the whole text: "12" passes, "12a" and an empty string fail.
bool ParseNumber(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// "up", "down", "left", "right" as a component and side of a y-up 2D value.
bool ParseDirection(std::string_view d, int8_t& component, int8_t& half) {
  if (d == "up") { component = 1; half = 1; return true; }
  if (d == "down") { component = 1; half = -1; return true; }
  if (d == "left") { component = 0; half = -1; return true; }
  if (d == "right") { component = 0; half = 1; return true; }
  // A half of 0 keeps both signs, so the full axis is read rather than one side of it.
  if (d == "x") { component = 0; half = 0; return true; }
  if (d == "y") { component = 1; half = 0; return true; }
  return false;
}

Result<InputControl> Bad(std::string_view path, const std::string& why) {
  return Result<InputControl>::Fail("bad binding path '" + std::string(path) + "': " + why);
}

// Reduces a 2D value to the part the path asked for, always returned in x. A negative component
// means no part was chosen and the value passes whole. A half gives only its own side, as a
// positive amount: for "down", y = -0.7 reads 0.7 and y = 0.7 reads 0.
Vector2 Pick(Vector2 v, const InputControl& c) {
  if (c.component < 0) return v;
  float x = c.component == 0 ? v.x : v.y;
  if (c.half > 0) x = std::max(0.0f, x);
  if (c.half < 0) x = std::max(0.0f, -x);
  return {x, 0};
}

/// Keeps the value of larger magnitude (several pads or joysticks at once).
void Keep(Vector2& best, Vector2 v) {
  if (v.sqrMagnitude() > best.sqrMagnitude()) best = v;
}

}  // namespace

// Choosing a part such as "/x" or "/up" makes these sources 1D. This must agree with Pick, which
// then fills only x, since InputBinding uses the answer to choose how dead zone, normalise and
// clamp are applied.
bool InputControl::is2D() const {
  switch (source) {
    case Source::MouseDelta: case Source::MouseScroll: case Source::GamepadStick:
    case Source::GamepadDpad: case Source::JoystickStick:
      return component < 0;
    default:
      return false;
  }
}

Result<InputControl> InputControl::Parse(std::string_view path) {
  // Splits "device:control/sub" at the first colon, then fills source, index and, where needed,
  // component, half or hatMask. What Read uses as an array index is fixed here.
  size_t colon = path.find(':');
  if (colon == std::string_view::npos) return Bad(path, "expected device:control");
  std::string_view device = path.substr(0, colon);
  std::string_view control = path.substr(colon + 1);
  std::string_view sub;
  size_t slash = control.find('/');
  // Key names are not split, so a slash in one reaches the name lookup intact.
  if (slash != std::string_view::npos && device != "key") {
    sub = control.substr(slash + 1);
    control = control.substr(0, slash);
  }
  InputControl c;
  if (device == "key") {
    KeyCode k = KeyNames::FromName(control);
    if (k == KeyCode::None) return Bad(path, "unknown key name '" + std::string(control) + "'");
    c.source = Source::Key;
    c.index = static_cast<int>(k);
    return c;
  }
  if (device == "mouse") {
    if (control == "left" || control == "right" || control == "middle") {
      c.source = Source::MouseButton;
      c.index = control == "left" ? 0 : control == "right" ? 1 : 2;
      return c;
    }
    if (control == "delta" || control == "scroll") {
      c.source = control == "delta" ? Source::MouseDelta : Source::MouseScroll;
      // Without a sub-path, component and half stay at their defaults. ParseDirection writes them
      // only when it recognises the word.
      if (!sub.empty() && !ParseDirection(sub, c.component, c.half)) return Bad(path, "unknown part '" + std::string(sub) + "'");
      return c;
    }
    return Bad(path, "unknown mouse control");
  }
  if (device == "gamepad") {
    // The numbers are positions in Gamepad::buttons, which Read indexes directly, so they must
    // follow that array's order.
    static constexpr std::pair<std::string_view, int> kButtons[] = {
        {"buttonSouth", 0}, {"buttonEast", 1}, {"buttonWest", 2}, {"buttonNorth", 3}, {"select", 4},
        {"start", 6}, {"leftStickPress", 7}, {"rightStickPress", 8}, {"leftShoulder", 9}, {"rightShoulder", 10}};
    for (auto [n, i] : kButtons)
      if (control == n && sub.empty()) {
        c.source = Source::GamepadButton;
        c.index = i;
        return c;
      }
    // Triggers are read from Gamepad::axes, so they give an analogue amount rather than only 0 or
    // 1.
    if ((control == "leftTrigger" || control == "rightTrigger") && sub.empty()) {
      c.source = Source::GamepadAxis;
      c.index = control == "leftTrigger" ? 4 : 5;
      return c;
    }
    if (control == "leftStick" || control == "rightStick") {
      c.source = Source::GamepadStick;
      c.index = control == "leftStick" ? 0 : 1;
      if (!sub.empty() && !ParseDirection(sub, c.component, c.half)) return Bad(path, "unknown part '" + std::string(sub) + "'");
      return c;
    }
    if (control == "dpad") {
      // A bare "dpad" is one 2D value; with a direction it becomes an ordinary gamepad button and
      // needs no handling of its own in Read.
      if (sub.empty()) {
        c.source = Source::GamepadDpad;
        return c;
      }
      static constexpr std::pair<std::string_view, int> kDpad[] = {{"up", 11}, {"down", 12}, {"left", 13}, {"right", 14}};
      for (auto [n, i] : kDpad)
        if (sub == n) {
          c.source = Source::GamepadButton;
          c.index = i;
          return c;
        }
      return Bad(path, "unknown d-pad direction");
    }
    return Bad(path, "unknown gamepad control");
  }
  if (device == "joystick") {
    static constexpr std::string_view kAxes[] = {"x", "y", "z", "rx", "ry", "rz"};
    // These names are aliases for the first six axes, so "x" and "axis1" resolve to the same index
    // 0.
    for (int i = 0; i < 6; ++i)
      if (control == kAxes[i] && sub.empty()) {
        c.source = Source::JoystickAxis;
        c.index = i;
        return c;
      }
    int n = 0;
    // Paths count from 1 and indices from 0: "axis3" becomes index 2. The range check rejects 0,
    // negative numbers and anything above kMaxAxes before the index is stored.
    if (control.starts_with("axis") && ParseNumber(control.substr(4), n) && n >= 1 && n <= Joystick::kMaxAxes) {
      c.source = Source::JoystickAxis;
      c.index = n - 1;
      return c;
    }
    if (control == "trigger") {
      c.source = Source::JoystickButton;
      return c;
    }
    if (control.starts_with("button") && ParseNumber(control.substr(6), n) && n >= 1 && n <= Joystick::kMaxButtons) {
      c.source = Source::JoystickButton;
      c.index = n - 1;
      return c;
    }
    if (control.starts_with("hat")) {
      std::string_view num = control.substr(3);
      // The number is optional: "hat/up" means the first hat, index 0, and "hat2/up" means index
      // 1.
      n = 1;
      if (!num.empty() && (!ParseNumber(num, n) || n < 1 || n > Joystick::kMaxHats)) return Bad(path, "bad hat number");
      c.source = Source::JoystickHat;
      c.index = n - 1;
      // A direction is required because Read tests the hat's state against this mask; there is no
      // 2D form of a hat.
      if (sub == "up") c.hatMask = Joystick::kHatUp;
      else if (sub == "down") c.hatMask = Joystick::kHatDown;
      else if (sub == "left") c.hatMask = Joystick::kHatLeft;
      else if (sub == "right") c.hatMask = Joystick::kHatRight;
      else return Bad(path, "a hat needs /up, /down, /left or /right");
      return c;
    }
    if (control == "stick") {
      c.source = Source::JoystickStick;
      if (!sub.empty() && !ParseDirection(sub, c.component, c.half)) return Bad(path, "unknown part '" + std::string(sub) + "'");
      return c;
    }
    return Bad(path, "unknown joystick control");
  }
  return Bad(path, "unknown device '" + std::string(device) + "'");
}

// Tells whether a connected device can supply this control, which is different from it reading 0.
// InputBinding::Read relies on this to leave its output untouched when nothing is there. Keys and
// the mouse count as present at all times.
bool InputControl::available() const {
  const InputSystem& s = InputSystem::Get();
  switch (source) {
    case Source::None:
      return false;
    case Source::Key: case Source::MouseButton: case Source::MouseDelta: case Source::MouseScroll:
      return true;
    case Source::GamepadButton: case Source::GamepadAxis: case Source::GamepadStick: case Source::GamepadDpad:
      return !s.gamepads.empty();
    case Source::JoystickAxis:
      // One joystick with enough axes suffices; the others may have fewer. Buttons and hats follow
      // the same pattern below.
      for (const Joystick& j : s.joysticks)
        if (index < j.axisCount) return true;
      return false;
    case Source::JoystickButton:
      for (const Joystick& j : s.joysticks)
        if (index < j.buttonCount) return true;
      return false;
    case Source::JoystickHat:
      for (const Joystick& j : s.joysticks)
        if (index < j.hatCount) return true;
      return false;
    case Source::JoystickStick:
      // The stick is made of axes 0 and 1, so both must exist.
      for (const Joystick& j : s.joysticks)
        if (j.axisCount >= 2) return true;
      return false;
  }
  return false;
}

// Combines all connected devices of the kind: a button is on if any device holds it, and an
// analogue control takes the strongest value. 1D results are in x with y at 0.
Vector2 InputControl::Read() const {
  const InputSystem& s = InputSystem::Get();
  Vector2 best;
  switch (source) {
    case Source::None:
      return {};
    case Source::Key: {
      // The lookup can return null, which reads as not held.
      const InputSystem::KeyState* k = s.Key(static_cast<KeyCode>(index));
      return {k && k->held ? 1.0f : 0.0f, 0};
    }
    case Source::MouseButton:
      return {s.mouseButtons[index].held ? 1.0f : 0.0f, 0};
    case Source::MouseDelta:
      return Pick(s.mouseDelta, *this);
    case Source::MouseScroll:
      return Pick(s.scrollDelta, *this);
    case Source::GamepadButton:
      for (const Gamepad& g : s.gamepads)
        if (g.buttons[index]) return {1, 0};
      return {};
    case Source::GamepadAxis:
      // Strength is compared without sign and the winner keeps its own: -0.8 on one pad beats 0.5
      // on another. On a tie the earlier pad stays.
      for (const Gamepad& g : s.gamepads) Keep(best, {g.axes[index], 0});
      return best;
    case Source::GamepadStick:
      // Pick runs before Keep so pads compete only on the chosen part. For "up", a pad at y = -0.9
      // counts as 0 and does not hide another at 0.3.
      for (const Gamepad& g : s.gamepads) Keep(best, Pick(index == 0 ? g.leftStick() : g.rightStick(), *this));
      return best;
    case Source::GamepadDpad:
      for (const Gamepad& g : s.gamepads) Keep(best, g.dpad());
      return best;
    case Source::JoystickAxis:
      for (const Joystick& j : s.joysticks)
        if (index < j.axisCount) Keep(best, {j.axes[index], 0});
      return best;
    case Source::JoystickButton:
      for (const Joystick& j : s.joysticks)
        if (index < j.buttonCount && j.buttons[index]) return {1, 0};
      return {};
    case Source::JoystickHat:
      // The state is a set of direction bits, so a hat reporting two directions at once turns on
      // the bindings of both.
      for (const Joystick& j : s.joysticks)
        if (index < j.hatCount && (j.hats[index] & hatMask)) return {1, 0};
      return {};
    case Source::JoystickStick:
      // Joysticks report y down; the game's 2D values are y up.
      for (const Joystick& j : s.joysticks)
        if (j.axisCount >= 2) Keep(best, Pick({j.axes[0], -j.axes[1]}, *this));
      return best;
  }
  return {};
}

}  // namespace dj
