// Screen: the size of the window (or the headless frame) in pixels, and cursor state.
// The window module sets the size; UI and cameras read it.
#pragma once

namespace dj {

struct Screen {
  static int width();
  static int height();
  static float dpi();
  /// Called by the window (or the headless runner) when the drawable size changes.
  static void SetSize(int width, int height);
  static bool cursorVisible();
  static void SetCursorVisible(bool visible);
  enum class CursorLock { None, Locked, Confined };
  static CursorLock cursorLock();
  static void SetCursorLock(CursorLock lock);
};

}  // namespace dj
