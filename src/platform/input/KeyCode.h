// KeyCode: keyboard keys as the game names them. Values are SDL2 key codes (stable in
// SDL2's ABI), so a code converts to and from SDL without a table; key names are SDL's
// ("W", "Up", "Space", "Left Shift", "Escape").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dj {

namespace keycode_detail {
constexpr int32_t kScancodeMask = 1 << 30;
constexpr int32_t FromScancode(int32_t scancode) { return scancode | kScancodeMask; }
}  // namespace keycode_detail

enum class KeyCode : int32_t {
  None = 0,
  Backspace = '\b', Tab = '\t', Return = '\r', Escape = 27, Space = ' ', Delete = 127,
  Quote = '\'', Comma = ',', Minus = '-', Period = '.', Slash = '/',
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = ';', Equals = '=', LeftBracket = '[', Backslash = '\\', RightBracket = ']', BackQuote = '`',
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  CapsLock = keycode_detail::FromScancode(57),
  F1 = keycode_detail::FromScancode(58), F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Print = keycode_detail::FromScancode(70), ScrollLock, Pause, Insert, Home, PageUp,
  End = keycode_detail::FromScancode(77), PageDown,
  RightArrow = keycode_detail::FromScancode(79), LeftArrow, DownArrow, UpArrow,
  KeypadDivide = keycode_detail::FromScancode(84), KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
  LeftControl = keycode_detail::FromScancode(224), LeftShift, LeftAlt, LeftGui,
  RightControl, RightShift, RightAlt, RightGui,
};

struct KeyNames {
  /// The key code of an SDL key name ("W", "Up", "Left Shift"; case-insensitive), or
  /// KeyCode::None when the name is unknown.
  static KeyCode FromName(std::string_view name);
  /// SDL's name of a key ("W", "Left Shift"), or "" for an unknown code.
  static std::string Name(KeyCode key);
};

}  // namespace dj
