// Screen state shared by the window, UI and cameras.
#include "platform/core/Screen.h"

namespace dj {

namespace {
// Process-wide state without a lock; this size holds until SetSize is called.
int gWidth = 1280, gHeight = 720;
bool gCursorVisible = true;
Screen::CursorLock gLock = Screen::CursorLock::None;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return 96.0f; }
void Screen::SetSize(int w, int h) {
  // Each side is checked separately: SetSize(0, 600) keeps the width and changes the height, so
  // neither can become zero.
  if (w > 0) gWidth = w;
  if (h > 0) gHeight = h;
}
bool Screen::cursorVisible() { return gCursorVisible; }
void Screen::SetCursorVisible(bool v) { gCursorVisible = v; }
Screen::CursorLock Screen::cursorLock() { return gLock; }
void Screen::SetCursorLock(CursorLock l) { gLock = l; }

}  // namespace dj
