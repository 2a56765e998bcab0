// Cursor: lock and visibility of the mouse cursor as game code sets them; the state lives
// in dj::Screen, which the window module applies.
#pragma once

#include "platform/core/Screen.h"

namespace dj {

struct Cursor {
  using LockMode = Screen::CursorLock;
  static LockMode lockState() { return Screen::cursorLock(); }
  /// Locked keeps the cursor at the window centre (relative mouse motion); Confined keeps
  /// it inside the window; None frees it.
  static void SetLockState(LockMode mode) { Screen::SetCursorLock(mode); }
  static bool visible() { return Screen::cursorVisible(); }
  static void SetVisible(bool visible) { Screen::SetCursorVisible(visible); }
};

}  // namespace dj
